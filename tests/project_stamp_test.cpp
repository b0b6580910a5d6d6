// The stamp of the current project's update time after a store of another
// metadata object, with a second host writing the same project row: the
// stamp writes the update time and nothing else of the row.
#include <gtest/gtest.h>

#include <string>

#include "M_ProjectDAO.h"
#include "M_ProjectMapper.h"
#include "M_SceneInfoDAO.h"
#include "StringHelper.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

const std::string kOldStamp = "2000-01-01 00:00:00";

/// Every column of a project row but the update time, each as SQLite
/// quotes it (its storage class and exact bytes show).
const std::string kOtherColumns =
    "quote(id) || '|' || quote(Author) || '|' || quote(CreateTime) || '|' || quote(Focus) || "
    "'|' || quote(Name) || '|' || quote(OpenTime) || '|' || quote(Type) || '|' || quote(UID)";

/// SQL that a second host runs on the configuration database file while
/// this host's library has read the current project and not yet written it.
std::string g_secondHostSql;
std::string g_secondHostDb;
std::string g_secondHostError;

/// The project mapper, which runs the second host's pending SQL whenever
/// the library turns a row it has just read into a project.
class SecondHostMapper : public M_ProjectMapper {
public:
    DAO* doLoad(ITableData& qd) override
    {
        if (!g_secondHostSql.empty()) {
            g_secondHostError = vtrtest::execSql(g_secondHostDb, g_secondHostSql);
            g_secondHostSql.clear();
        }
        return M_ProjectMapper::doLoad(qd);
    }
};

class SecondHostProject : public M_ProjectDAO {
public:
    static DAO* createObject() { return new SecondHostProject(); }
    Mapper* createMapper() override { return new SecondHostMapper(); }
};

class ProjectStampTest : public vtrtest::ConfigDBTest {
protected:
    void SetUp() override
    {
        vtrtest::ConfigDBTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        M_ProjectDAO p;
        p._name = "current";
        p._author = "first host";
        p._updateTime = kOldStamp;
        const ResultMsg rm = p.save(0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        current = p._ID;
        M_ProjectDAO::setCurrProjectID(current);
        g_secondHostDb = db;
        g_secondHostSql.clear();
        g_secondHostError.clear();
    }

    void TearDown() override { _DAOTypeObjectMap["M_ProjectDAO"] = M_ProjectDAO::createObject; }

    /// From now on the library reads projects through SecondHostMapper,
    /// which runs `sql` on the file at its next read of a project.
    void secondHostWritesAfterTheNextRead(const std::string& sql)
    {
        _DAOTypeObjectMap["M_ProjectDAO"] = SecondHostProject::createObject;
        g_secondHostSql = sql;
    }

    /// Stores a new scene record, which stamps the current project.
    ResultMsg storeAnotherObject()
    {
        M_SceneInfoDAO scene;
        scene._x = 3;
        const ResultMsg rm = scene.save(0);
        EXPECT_GT(scene._ID, 0) << "the object is stored";
        return rm;
    }

    std::string projectColumn(const std::string& expression)
    {
        return vtrtest::querySql(db, "SELECT " + expression + " FROM T_M_Project WHERE id = " +
                                         std::to_string(current));
    }

    /// Checks that the current project's update time lies between `before`
    /// and `after`.
    void expectStampedBetween(const std::string& before, const std::string& after)
    {
        const std::string stamp = projectColumn("UpdateTime");
        EXPECT_NE(stamp, kOldStamp);
        EXPECT_EQ(stamp.size(), 19u) << stamp;
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
    }

    int current = -1;
};

TEST_F(ProjectStampTest, KeepsWhatASecondHostWroteBetweenTheReadAndTheStamp)
{
    struct Case {
        const char* column;
        const char* value;  ///< the second host's value, an SQL literal
        const char* stored; ///< the column as SQLite quotes it afterwards
    };
    const Case cases[] = {
        {"Author", "'second host'", "'second host'"},
        {"Name", "'renamed'", "'renamed'"},
        {"Focus", "5", "5"},
        {"Type", "2", "2"},
        {"OpenTime", "'2024-10-30 08:00:00'", "'2024-10-30 08:00:00'"},
        {"UID", "'0A1B2C3D-0001-0002-0003-0405060708AB'", "'0A1B2C3D-0001-0002-0003-0405060708AB'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_EQ(vtrtest::execSql(db, "UPDATE T_M_Project SET UpdateTime = '" + kOldStamp +
                                           "' WHERE id = " + std::to_string(current)),
                  "");
        secondHostWritesAfterTheNextRead(std::string("UPDATE T_M_Project SET ") + c.column +
                                         " = " + c.value + " WHERE id = " +
                                         std::to_string(current));
        const std::string before = StringHelper::currTimeStr(0);
        const ResultMsg rm = storeAnotherObject();
        const std::string after = StringHelper::currTimeStr(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS);
        EXPECT_EQ(rm.rMsg, "");
        EXPECT_EQ(g_secondHostSql, "") << "the library read the project";
        EXPECT_EQ(g_secondHostError, "");
        EXPECT_EQ(projectColumn(std::string("quote(") + c.column + ")"), c.stored);
        expectStampedBetween(before, after);
    }
}

TEST_F(ProjectStampTest, LeavesEveryOtherColumnOfTheRowByteForByte)
{
    // Values that a project read and stored again would not give back as
    // they are: blobs, a fraction and a text in integer columns, a UID too
    // short for a project's own save; and some that it would.
    ASSERT_EQ(vtrtest::execSql(db, "UPDATE T_M_Project SET Author = X'00FF', "
                                   "CreateTime = '2024-10-29 14:03:07', Focus = '7x', "
                                   "Name = 'Name ''q'' 名', OpenTime = X'', Type = 2.5, "
                                   "UID = 'short' WHERE id = " +
                                       std::to_string(current)),
              "");
    const std::string others = projectColumn(kOtherColumns);
    ASSERT_EQ(others, std::to_string(current) +
                          "|X'00FF'|'2024-10-29 14:03:07'|'7x'|'Name ''q'' 名'|X''|2.5|'short'");

    const std::string before = StringHelper::currTimeStr(0);
    const ResultMsg rm = storeAnotherObject();
    const std::string after = StringHelper::currTimeStr(0);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(rm.rMsg, "");
    EXPECT_EQ(projectColumn(kOtherColumns), others);
    EXPECT_EQ(projectColumn("typeof(UpdateTime)"), "text");
    expectStampedBetween(before, after);
}

TEST_F(ProjectStampTest, WarningsOfTheStampLeaveTheStoreSuccessful)
{
    const std::string id = std::to_string(current);
    struct Case {
        const char* what;
        int currentID;           ///< 0: the project of the fixture
        std::string fixtureSql;  ///< run on the file before the store
        std::string betweenSql;  ///< run by the second host after the read
        std::string warning;
    };
    const Case cases[] = {
        {"no current project", -1, "", "",
         "数据已保存。WARNING：但找不到当前项目，无法更新更新时间。projectID = -1"},
        {"current project not stored", current + 5, "", "",
         "数据已保存。WARNING：但找不到当前项目，无法更新更新时间。projectID = " +
             std::to_string(current + 5)},
        {"row refuses the update",
         0,
         "CREATE TRIGGER no_stamp BEFORE UPDATE ON T_M_Project BEGIN SELECT RAISE(ABORT, "
         "'held'); END;",
         "",
         "数据已保存。WARNING:但更新项目更新时间出错。ERROR:M_ObjectDAO::save()出错。ERROR: held"},
        {"row deleted after the read", 0, "", "DELETE FROM T_M_Project WHERE id = " + id,
         "数据已保存。WARNING:但更新项目更新时间出错。ERROR:M_ObjectDAO::save()出错。ERROR: 数据表 "
         "T_M_Project 中没有 id 为 " +
             id + " 的记录。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vtrtest::TempDir caseDir;
        const std::string caseDb = caseDir.file("config.db");
        ASSERT_EQ(vtrtest::execSql(db, "VACUUM INTO '" + caseDb + "'"), "");
        ASSERT_EQ(VantorNew::setCurrVtrConfigDB(caseDb).rCode, RUN_SUCCESS);
        g_secondHostDb = caseDb;
        M_ProjectDAO::setCurrProjectID(c.currentID == 0 ? current : c.currentID);
        if (!c.fixtureSql.empty()) {
            ASSERT_EQ(vtrtest::execSql(caseDb, c.fixtureSql), "");
        }
        if (!c.betweenSql.empty()) {
            secondHostWritesAfterTheNextRead(c.betweenSql);
        }
        const ResultMsg rm = storeAnotherObject();
        EXPECT_EQ(rm.rCode, RUN_SUCCESS);
        EXPECT_EQ(rm.rMsg, c.warning);
        EXPECT_EQ(g_secondHostError, "");
        EXPECT_EQ(vtrtest::querySql(caseDb, "SELECT COUNT(*) FROM T_M_SceneInfo_2"), "1");
        ASSERT_EQ(VantorNew::setCurrVtrConfigDB(db).rCode, RUN_SUCCESS);
    }
}

}  // namespace
