// The service library: sessions, rows, blobs, structure, instance files and
// version locks, on real SQLite files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DataManager.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrConnection.h"
#include "VtrNativeFiles.h"
#include "VtrSession.h"

using namespace VantorSpace;

namespace {

using vtrtest::column;

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dir.file("config.db");
        ASSERT_EQ(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
        ResultMsg rm = VtrService::instance()->createSession(db, session);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        ASSERT_EQ(session->createInstanceDataManager(idm, 1).rCode, RUN_SUCCESS);
        ASSERT_EQ(session->createMetaDataManager(mdm).rCode, RUN_SUCCESS);
        MTable t;
        t.name = "user";
        t.innerName = "U_Person_1";
        std::list<MNormalColumn> cols = {column("Name_1", 2), column("Age_1", 1),
                                         column("Score_1", 3), column("Curve_1", 5)};
        ASSERT_EQ(idm->addMTableInstance(t, cols).rCode, RUN_SUCCESS);
    }
    void TearDown() override
    {
        delete mdm;
        delete idm;
        delete session;
    }

    static ITableData person(const std::string& name, const std::string& age)
    {
        ITableData r;
        r._tableInnerName = "U_Person_1";
        r._colNum = 2;
        r._cloInnerName[0] = "Name_1";
        r._colType[0] = 2;
        r._colValue[0] = name;
        r._cloInnerName[1] = "Age_1";
        r._colType[1] = 1;
        r._colValue[1] = age;
        return r;
    }
    static IQueryCondition cond(const std::string& col, const std::string& op,
                                const std::string& value)
    {
        IQueryCondition c;
        c.columnInnerName = col;
        c.operation = op;
        c.columValue = value;
        return c;
    }
    std::vector<std::string> names(std::list<IQueryCondition> conds)
    {
        std::list<ITableData> rows;
        ResultMsg rm = idm->getITableData("U_Person_1", {column("id", 1), column("Name_1", 2)},
                                          conds, rows, nullptr);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        std::vector<std::string> out;
        for (const ITableData& r : rows) {
            out.push_back(r.getColValue("Name_1"));
        }
        return out;
    }
    int add(const std::string& name, const std::string& age)
    {
        int id = 0;
        EXPECT_EQ(idm->insertRow(person(name, age), id).rCode, RUN_SUCCESS);
        return id;
    }

    vtrtest::TempDir dir;
    std::string db;
    VtrSession* session = nullptr;
    InstanceDataManager* idm = nullptr;
    MetaDataManager* mdm = nullptr;
};

TEST(ServiceSessions, OpenOnlyExistingSQLiteFiles)
{
    vtrtest::TempDir dir;
    VtrSession* s = nullptr;
    ResultMsg rm = VtrService::instance()->createSession(dir.file("missing.db"), s);
    EXPECT_NE(rm.rCode, RUN_SUCCESS);
    EXPECT_NE(rm.rMsg.find("missing.db"), std::string::npos);
    EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(std::ifstream(dir.file("missing.db")).good()) << "nothing may be created";

    std::string text = dir.file("note.txt");
    std::ofstream(text) << "not a database, just some text that is long enough to matter\n";
    rm = VtrService::instance()->createSession(text, s);
    EXPECT_NE(rm.rCode, RUN_SUCCESS);
    std::ifstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "not a database, just some text that is long enough to matter");
}

TEST(ServiceSessions, CreateDatabaseRefusesAnExistingFileAndWritesTheCatalog)
{
    vtrtest::TempDir dir;
    std::string db = dir.file("c.db");
    ASSERT_EQ(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
    EXPECT_NE(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
    EXPECT_EQ(VtrService::instance()->checkCatalog(db).rCode, RUN_SUCCESS);
    const char* tables[] = {"T_M_Project", "T_M_EntityModel", "T_M_EntityTable",
                            "T_M_NormalColumn", "T_M_Folder", "T_M_DictItem_2",
                            "T_M_DictData_2", "T_M_FindByInterface_2", "T_M_DelByInterface_2",
                            "T_M_R_FolderTable", "T_M_R_ModelTable", "T_M_SceneInfo_2",
                            "T_M_XMLTemplate_3"};
    for (const char* t : tables) {
        EXPECT_EQ(vtrtest::querySql(db, std::string("SELECT count(*) FROM sqlite_master WHERE "
                                                     "type='table' AND name='") + t + "'"),
                  "1")
            << t;
    }
    EXPECT_EQ(vtrtest::querySql(db, "PRAGMA journal_mode"), "wal");

    // A plain SQLite file without the catalog is no platform database.
    std::string plain = dir.file("plain.db");
    ASSERT_EQ(VtrService::instance()->createDatabase(plain).rCode, RUN_SUCCESS);
    ASSERT_EQ(vtrtest::execSql(plain, "DROP TABLE T_M_Folder"), "");
    EXPECT_NE(VtrService::instance()->checkCatalog(plain).rCode, RUN_SUCCESS);
}

TEST(ServiceSessions, WindowsPathsAreMapped)
{
    vtrtest::TempDir dir;
    const std::string win = vtrtest::winPath(dir.path()) + "\\win.db";
    ASSERT_EQ(VtrService::instance()->createDatabase(win).rCode, RUN_SUCCESS);
    EXPECT_TRUE(std::ifstream(dir.file("win.db")).good());
    VtrSession* s = nullptr;
    ASSERT_EQ(VtrService::instance()->createSession(win, s).rCode, RUN_SUCCESS);
    EXPECT_EQ(s->getPath(), win);
    EXPECT_EQ(s->commit().rCode, RUN_SUCCESS);
    delete s;
}

TEST_F(ServiceTest, RowsAreAddedReadUpdatedAndDeleted)
{
    int a = add("ann", "30");
    int b = add("bob", "40");
    ASSERT_GT(b, a);
    EXPECT_EQ(names({}), (std::vector<std::string>{"ann", "bob"}));

    // Rows come with "id" first and the slots asked for.
    std::list<ITableData> rows;
    ASSERT_EQ(idm->getITableData("U_Person_1", {column("id", 1), column("Age_1", 1)},
                                 {cond("id", " = ", std::to_string(b))}, rows, nullptr)
                  .rCode,
              RUN_SUCCESS);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()._colNum, 2);
    EXPECT_EQ(rows.front()._cloInnerName[0], "id");
    EXPECT_EQ(rows.front()._colValue[0], std::to_string(b));
    EXPECT_EQ(rows.front()._colValue[1], "40");
    EXPECT_EQ(rows.front()._colType[1], 1);

    ITableData changed = person("bobby", "41");
    EXPECT_EQ(idm->updateITableData(changed, {cond("id", "=", std::to_string(b))}).rCode,
              RUN_SUCCESS);
    EXPECT_EQ(names({}), (std::vector<std::string>{"ann", "bobby"}));
    EXPECT_EQ(idm->updateRowById(person("x", "1"), 9999).rCode, RUN_FAIL);

    EXPECT_EQ(idm->deleteITableDataById("U_Person_1", a).rCode, RUN_SUCCESS);
    EXPECT_EQ(idm->deleteITableDataById("U_Person_1", a).rCode, RUN_FAIL);
    add("cid", "50");
    EXPECT_EQ(idm->deleteITableDataByCondition("U_Person_1", {cond("Age_1", ">", "45")}).rCode,
              RUN_SUCCESS);
    EXPECT_EQ(names({}), (std::vector<std::string>{"bobby"}));
    EXPECT_EQ(idm->deleteITableDataByCondition("U_Person_1", {}).rCode, RUN_FAIL)
        << "a delete without conditions is refused";
    EXPECT_EQ(idm->deleteITableDataAll("U_Person_1").rCode, RUN_SUCCESS);
    EXPECT_TRUE(names({}).empty());
}

TEST_F(ServiceTest, DeletedKeysAreNeverHandedOutAgain)
{
    int a = add("a", "1");
    int b = add("b", "2");
    ASSERT_EQ(idm->deleteITableDataById("U_Person_1", b).rCode, RUN_SUCCESS);
    int c = add("c", "3");
    EXPECT_GT(c, b);
    EXPECT_GT(b, a);
    ITableData withKey = person("d", "4");
    withKey._colNum = 3;
    withKey._cloInnerName[2] = "id";
    withKey._colValue[2] = std::to_string(b);
    int d = 0;
    EXPECT_EQ(idm->insertRow(withKey, d).rCode, RUN_FAIL) << "the store gives keys";
}

TEST_F(ServiceTest, ConditionsRefuseUnknownColumnsAndOperators)
{
    add("ann", "30");
    struct Case {
        const char* column;
        const char* op;
        bool ok;
    } cases[] = {
        {"Age_1", "=", true},          {"Age_1", "  =  ", true},   {"Age_1", "<>", true},
        {"Age_1", "!=", true},         {"Age_1", "<", true},       {"Age_1", "<=", true},
        {"Age_1", ">", true},          {"Age_1", ">=", true},      {"Name_1", " LIKE ", true},
        {"Age_1", "= 1 OR 1=1 --", false}, {"Age_1", "IS NOT", false}, {"Age_1", "", false},
        {"Age_1; DROP TABLE U_Person_1", "=", false}, {"Nope", "=", false},
    };
    for (const Case& c : cases) {
        std::list<ITableData> rows;
        ResultMsg rm = idm->getITableData("U_Person_1", {column("Name_1", 2)},
                                          {cond(c.column, c.op, "30")}, rows, nullptr);
        EXPECT_EQ(rm.rCode == RUN_SUCCESS, c.ok) << c.column << " " << c.op << ": " << rm.rMsg;
        if (!c.ok) {
            EXPECT_FALSE(rm.rMsg.empty());
        }
    }
    EXPECT_EQ(names({}).size(), 1u) << "nothing was dropped";
    std::list<ITableData> rows;
    EXPECT_EQ(idm->getITableData("No_Table", {column("id", 1)}, {}, rows, nullptr).rCode,
              RUN_FAIL);
}

TEST_F(ServiceTest, ValuesAreBoundNeverSpliced)
{
    add("O'Brien", "1");
    add("x' OR '1'='1", "2");
    EXPECT_EQ(names({cond("Name_1", "=", "O'Brien")}), (std::vector<std::string>{"O'Brien"}));
    EXPECT_EQ(names({cond("Name_1", "=", "x' OR '1'='1")}).size(), 1u);
    EXPECT_TRUE(names({cond("Name_1", "=", "' OR 1=1 --")}).empty());
}

TEST_F(ServiceTest, LikeIsCaseSensitiveKeepsWildcardsAndTakesAnyLength)
{
    add("Apple", "1");
    add("apple", "2");
    add("ap%le", "3");
    add("中文名", "4");
    add("中x名", "5");
    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"apple", {"apple"}},
        {"Apple", {"Apple"}},
        {"ap%", {"apple", "ap%le"}},
        {"_pple", {"Apple", "apple"}},
        {"%pp%", {"Apple", "apple"}},
        {"中_名", {"中文名", "中x名"}},
        {"中%", {"中文名", "中x名"}},
        {"%文%", {"中文名"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names({cond("Name_1", "like", c.pattern)}), c.expected) << c.pattern;
    }
    std::string big(200000, 'x');
    add(big, "6");
    EXPECT_EQ(names({cond("Name_1", "like", big)}).size(), 1u);
    EXPECT_EQ(names({cond("Name_1", "like", "%" + big.substr(1))}).size(), 1u);
}

TEST_F(ServiceTest, BlobsHoldArraysOfDoubles)
{
    int id = add("b", "1");
    double data[] = {1.5, -2.25, 1e300, 0.0};
    ASSERT_EQ(idm->updateIBlobTableData("U_Person_1", "Curve_1", data, 4, id).rCode, RUN_SUCCESS);
    double* out = nullptr;
    int size = -1;
    ASSERT_EQ(idm->getIBlobTableData("U_Person_1", "Curve_1", id, out, size).rCode, RUN_SUCCESS);
    ASSERT_EQ(size, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i], data[i]);
    }
    delete[] out;

    ASSERT_EQ(idm->updateIBlobTableData("U_Person_1", "Curve_1", nullptr, 0, id).rCode,
              RUN_SUCCESS);
    ASSERT_EQ(idm->getIBlobTableData("U_Person_1", "Curve_1", id, out, size).rCode, RUN_SUCCESS);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(out, nullptr);

    EXPECT_EQ(idm->updateIBlobTableData("U_Person_1", "Curve_1", data, 4, id + 100).rCode,
              RUN_FAIL);
    EXPECT_EQ(idm->getIBlobTableData("U_Person_1", "Curve_1", id + 100, out, size).rCode,
              RUN_FAIL);
    EXPECT_EQ(idm->updateIBlobTableData("U_Person_1", "Nope", data, 4, id).rCode, RUN_FAIL);
    EXPECT_EQ(idm->updateIBlobTableData("U_Person_1", "Curve_1", nullptr, 3, id).rCode, RUN_FAIL);
}

TEST_F(ServiceTest, StructureChangesAndTheirRefusals)
{
    EXPECT_EQ(idm->addNormalColumnInstance("U_Person_1", column("Note_2", 2)).rCode, RUN_SUCCESS);
    EXPECT_EQ(idm->addNormalColumnInstance("U_Person_1", column("Note_2", 2)).rCode, RUN_FAIL);
    ITableData r = person("n", "1");
    r._colNum = 3;
    r._cloInnerName[2] = "Note_2";
    r._colValue[2] = "hello";
    int id = 0;
    ASSERT_EQ(idm->insertRow(r, id).rCode, RUN_SUCCESS);

    MTable dup;
    dup.innerName = "U_Person_1";
    EXPECT_EQ(idm->addMTableInstance(dup, {}).rCode, RUN_FAIL);

    // A name with quotes is only ever a name.
    MTable odd;
    odd.innerName = "odd\" (x); DROP TABLE \"U_Person_1";
    EXPECT_EQ(idm->addMTableInstance(odd, {column("a\"b", 2)}).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM sqlite_master WHERE name='U_Person_1'"),
              "1");
    EXPECT_EQ(idm->delTableInstance(odd.innerName).rCode, RUN_SUCCESS);

    const char* reserved[] = {"T_M_Project", "t_m_project", "sqlite_sequence",
                              "T_P_InstanceIdentity", ""};
    for (const char* name : reserved) {
        MTable t;
        t.innerName = name;
        EXPECT_EQ(idm->addMTableInstance(t, {column("x", 2)}).rCode, RUN_FAIL) << name;
        EXPECT_EQ(idm->addNormalColumnInstance(name, column("x", 2)).rCode, RUN_FAIL) << name;
        EXPECT_EQ(idm->delTableInstance(name).rCode, RUN_FAIL) << name;
    }
    EXPECT_EQ(VtrService::instance()->checkCatalog(db).rCode, RUN_SUCCESS);

    EXPECT_EQ(idm->delTableInstance("U_Person_1").rCode, RUN_SUCCESS);
    EXPECT_EQ(idm->delTableInstance("U_Person_1").rCode, RUN_FAIL);
    EXPECT_EQ(idm->initialMetaDataCache().rCode, RUN_SUCCESS);
}

TEST_F(ServiceTest, ManagersOfOneFileShareTheirWrites)
{
    VtrSession* other = nullptr;
    ASSERT_EQ(VtrService::instance()->createSession(db, other).rCode, RUN_SUCCESS);
    InstanceDataManager* otherIdm = nullptr;
    ASSERT_EQ(other->createInstanceDataManager(otherIdm, 0).rCode, RUN_SUCCESS);
    VtrSession* own = otherIdm->getPSession();
    ASSERT_NE(own, nullptr);
    add("shared", "1");
    std::list<ITableData> rows;
    ASSERT_EQ(otherIdm->getITableData("U_Person_1", {column("Name_1", 2)}, {}, rows, nullptr).rCode,
              RUN_SUCCESS);
    EXPECT_EQ(rows.size(), 1u);
    delete other;  // the manager and its own session outlive the session it came from
    rows.clear();
    EXPECT_EQ(otherIdm->getITableData("U_Person_1", {column("Name_1", 2)}, {}, rows, nullptr).rCode,
              RUN_SUCCESS);
    EXPECT_EQ(otherIdm->getPSession(), own);
    EXPECT_EQ(own->commit().rCode, RUN_SUCCESS);
    delete otherIdm;
    // Writes are visible to a separate process at once, without a commit.
    EXPECT_EQ(vtrtest::querySql(db, "SELECT Name_1 FROM U_Person_1"), "shared");
}

TEST_F(ServiceTest, FailuresOfTheRealFileReachTheCaller)
{
    ASSERT_EQ(vtrtest::execSql(db, "CREATE TRIGGER no_insert BEFORE INSERT ON U_Person_1 "
                                   "BEGIN SELECT RAISE(ABORT, 'insert refused'); END;"),
              "");
    int id = 0;
    ResultMsg rm = idm->insertRow(person("x", "1"), id);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("insert refused"), std::string::npos) << rm.rMsg;
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM U_Person_1"), "0");
}

TEST_F(ServiceTest, VersionLocksGoThroughTheModelRow)
{
    ASSERT_EQ(vtrtest::execSql(db, "INSERT INTO T_M_EntityModel (Name, Version) VALUES ('m', 1)"),
              "");
    EXPECT_EQ(mdm->lockEntityModelVersion(1).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT IsVersionLocked FROM T_M_EntityModel WHERE id=1"), "1");
    EXPECT_EQ(mdm->unlockEntityModelVersion(1).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT IsVersionLocked FROM T_M_EntityModel WHERE id=1"), "0");
    EXPECT_EQ(mdm->lockEntityModelVersion(77).rCode, RUN_FAIL);
}

TEST_F(ServiceTest, RemovingATableOrColumnFromAVersionEndsItsWindow)
{
    ASSERT_EQ(vtrtest::execSql(db,
                               "INSERT INTO T_M_EntityModel (Name, Version) VALUES ('m', 3);"
                               "INSERT INTO T_M_EntityTable (Name, AddVersion, DelVersion) "
                               "VALUES ('t', 1, 999999);"
                               "INSERT INTO T_M_NormalColumn (Name, AddVersion, DelVersion) "
                               "VALUES ('c', 1, 999999);"
                               "INSERT INTO T_M_EntityTable (Name, AddVersion, DelVersion) "
                               "VALUES ('old', 1, 2);"),
              "");
    EXPECT_EQ(mdm->delMTableByIdFromEntityModel(1, 1).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT DelVersion FROM T_M_EntityTable WHERE id=1"), "3");
    EXPECT_EQ(mdm->delMNormalColumnById(1, 1).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT DelVersion FROM T_M_NormalColumn WHERE id=1"), "3");
    EXPECT_EQ(mdm->delMTableByIdFromEntityModel(2, 1).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT DelVersion FROM T_M_EntityTable WHERE id=2"), "2")
        << "a table outside the version keeps its window";
    EXPECT_EQ(mdm->delMTableByIdFromEntityModel(99, 1).rCode, RUN_FAIL);
    EXPECT_EQ(mdm->delMTableByIdFromEntityModel(1, 99).rCode, RUN_FAIL);
}

TEST_F(ServiceTest, InstanceFilesHoldIdentityAndTheTablesOfTheVersion)
{
    ASSERT_EQ(
        vtrtest::execSql(
            db,
            "INSERT INTO T_M_Project (Name, UID) VALUES ('p', 'UID-1');"
            "INSERT INTO T_M_EntityModel (Name, Version, RProjectID) VALUES ('m', 2, 1);"
            "INSERT INTO T_M_EntityTable (Name, InnerName, AddVersion, DelVersion) VALUES "
            "('Person', 'Person_1', 1, 999999), ('Gone', 'Gone_1', 1, 2), "
            "('Later', 'Later_3', 3, 999999);"
            "INSERT INTO T_M_R_ModelTable (T_M_EntityModelID, T_M_EntityTableID) VALUES "
            "(1, 1), (1, 2), (1, 3);"
            "INSERT INTO T_M_NormalColumn (Name, InnerName, DataType, AddVersion, DelVersion, "
            "T_M_EntityTableID) VALUES ('SName', 'SName_1', 2, 1, 999999, 1), "
            "('NAge', 'NAge_1', 1, 1, 999999, 1), ('Old', 'Old_1', 2, 1, 2, 1);"),
        "");
    IEntityModel m;
    m.name = "m";
    m.version = 2;
    m.type = "1";
    m.description = "desc";
    m.projectUID = "UID-1";
    m.instanceKind = "3";
    m.filePath = dir.file("inst.db");
    VtrSession* inst = nullptr;
    ResultMsg rm = idm->createEntityModelInstance_Create(m, inst, 1);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_NE(inst, nullptr);

    InstanceDataManager* instIdm = nullptr;
    ASSERT_EQ(inst->createInstanceDataManager(instIdm, 1).rCode, RUN_SUCCESS);
    IEntityModel back;
    ASSERT_EQ(instIdm->getEntityModelInstanceInfo(back).rCode, RUN_SUCCESS);
    EXPECT_EQ(back.name, "m");
    EXPECT_EQ(back.version, 2);
    EXPECT_EQ(back.type, "1");
    EXPECT_EQ(back.description, "desc");
    EXPECT_EQ(back.projectUID, "UID-1");
    EXPECT_EQ(back.instanceKind, "3");
    EXPECT_EQ(back.filePath, m.filePath);
    delete instIdm;
    delete inst;

    std::string file = m.filePath;
    EXPECT_EQ(VtrService::instance()->checkCatalog(file).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(file, "SELECT group_concat(name) FROM (SELECT name FROM "
                                      "pragma_table_info('Person_1') ORDER BY cid)"),
              "id,SName_1,NAge_1");
    EXPECT_EQ(vtrtest::querySql(file, "SELECT count(*) FROM sqlite_master WHERE name IN "
                                      "('Gone_1','Later_3')"),
              "0");

    VtrSession* again = nullptr;
    EXPECT_EQ(idm->createEntityModelInstance_Create(m, again, 1).rCode, RUN_FAIL)
        << "an existing file is never overwritten";
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(vtrtest::querySql(file, "SELECT count(*) FROM T_P_InstanceIdentity"), "1");

    // The config database itself has no identity.
    IEntityModel none;
    EXPECT_EQ(idm->getEntityModelInstanceInfo(none).rCode, RUN_FAIL);
}

}  // namespace

namespace {

TEST_F(ServiceTest, AColumnRenamedBehindTheCacheIsAFailureNotAnEmptyResult)
{
    add("ann", "30");
    ASSERT_EQ(names({}).size(), 1u);  // the column list is cached now
    ASSERT_EQ(vtrtest::execSql(db, "ALTER TABLE U_Person_1 RENAME COLUMN Name_1 TO Other_1"), "");
    std::list<ITableData> rows;
    ResultMsg rm = idm->getITableData("U_Person_1", {column("Name_1", 2)},
                                      {cond("Name_1", "=", "ann")}, rows, nullptr);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(idm->initialMetaDataCache().rCode, RUN_SUCCESS);
    rm = idm->getITableData("U_Person_1", {column("Name_1", 2)}, {}, rows, nullptr);
    EXPECT_EQ(rm.rCode, RUN_FAIL) << "after a reload the column is unknown";
}

}  // namespace

namespace {

#ifdef _WIN32
/// A drive letter of its own that names a folder, as "subst" or a network
/// drive gives one, and can be made to name another; gone with the object.
class MappedDrive {
public:
    MappedDrive()
    {
        const DWORD used = GetLogicalDrives();
        for (char letter = 'Z'; letter >= 'G' && _name.empty(); --letter) {
            if ((used & (1u << (letter - 'A'))) == 0) {
                _name = std::string(1, letter) + ":";
            }
        }
    }
    ~MappedDrive() { unmap(); }
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    /// Makes the drive name the native folder `folder`; whether it worked.
    bool map(const std::string& folder)
    {
        unmap();
        _target = vtrtest::winPath(folder);
        _mapped = !_name.empty() && DefineDosDeviceA(0, _name.c_str(), _target.c_str());
        return _mapped;
    }
    const std::string& name() const { return _name; }  ///< "Z:"

private:
    void unmap()
    {
        if (_mapped) {
            DefineDosDeviceA(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, _name.c_str(),
                             _target.c_str());
            _mapped = false;
        }
    }

    std::string _name;
    std::string _target;
    bool _mapped = false;
};
#endif

TEST(ServiceFiles, ADeletedOrReplacedFileGetsAConnectionOfItsOwn)
{
    vtrtest::TempDir dir;
#ifdef _WIN32
    // A file SQLite holds open can be neither deleted nor renamed on Windows:
    // there the path comes to name another file when the drive it is on is
    // made to name another folder.
    for (const char* sub : {"first", "second"}) {
        ASSERT_TRUE(std::filesystem::create_directory(vtrwin::fsPath(dir.file(sub))));
    }
    MappedDrive drive;
    ASSERT_TRUE(drive.map(dir.file("first"))) << "no drive letter could be mapped";
    if (!vtrwin::pathPresent(drive.name() + "\\")) {
        GTEST_SKIP() << "this system does not open files through a drive letter that "
                        "DefineDosDevice maps (Wine)";
    }
    const std::string db = drive.name() + "\\x.db";
#else
    const std::string db = dir.file("x.db");
#endif
    ResultMsg made = VtrService::instance()->createDatabase(db);
    ASSERT_EQ(made.rCode, RUN_SUCCESS) << made.rMsg;
    VtrSession* held = nullptr;
    ASSERT_EQ(VtrService::instance()->createSession(db, held).rCode, RUN_SUCCESS);
#ifdef _WIN32
    ASSERT_TRUE(drive.map(dir.file("second")));
    ASSERT_FALSE(std::filesystem::exists(vtrwin::fsPath(db)));
#else
    ASSERT_EQ(std::remove(db.c_str()), 0);
    std::remove((db + "-wal").c_str());
    std::remove((db + "-shm").c_str());
#endif

    // A new database at the same path while a session still holds the old.
    ResultMsg rm = VtrService::instance()->createDatabase(db);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(VtrService::instance()->checkCatalog(db).rCode, RUN_SUCCESS);
    VtrSession* fresh = nullptr;
    ASSERT_EQ(VtrService::instance()->createSession(db, fresh).rCode, RUN_SUCCESS);
    InstanceDataManager* idm = nullptr;
    ASSERT_EQ(fresh->createInstanceDataManager(idm, 1).rCode, RUN_SUCCESS);
    ITableData row;
    row._tableInnerName = "T_M_Project";
    row._colNum = 1;
    row._cloInnerName[0] = "Name";
    row._colValue[0] = "p";
    int id = 0;
    ASSERT_EQ(idm->insertRow(row, id).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT Name FROM T_M_Project"), "p") << "written to the new file";
#ifdef _WIN32
    EXPECT_EQ(vtrtest::querySql(dir.file("first/x.db"), "SELECT count(*) FROM T_M_Project"), "0")
        << "the file the old session holds is left alone";
#endif
    delete idm;
    delete fresh;
    delete held;
}

TEST(ServiceFiles, FileNamesForSQLite)
{
    // SQLite reads names as UTF-8; a URI path has "/" separators, and on
    // Windows a "/" before a drive and no authority before a share.
    struct Case {
        std::string native;
        std::string fileName;
        std::string uriPath;
    };
#ifdef _WIN32
    const std::vector<Case> cases = {
        {"C:\\数据\\a.db", u8"C:\\数据\\a.db", u8"/C:/数据/a.db"},
        {"\\\\server\\share\\a.db", "\\\\server\\share\\a.db", "////server/share/a.db"},
        {"rel\\a.db", "rel\\a.db", "rel/a.db"},
    };
#else
    const std::vector<Case> cases = {
        {u8"/tmp/数据/a.db", u8"/tmp/数据/a.db", u8"/tmp/数据/a.db"},
        {"rel/a.db", "rel/a.db", "rel/a.db"},
    };
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(vtrwin::sqliteFileName(c.native), c.fileName) << c.native;
        EXPECT_EQ(vtrwin::sqliteUriPath(c.native), c.uriPath) << c.native;
    }
}

TEST(ServiceFiles, TheIdentityOfAFileTellsItFromAnyOther)
{
    // What tells a connection's file from one that took its path since.
    vtrtest::TempDir dir;
    const std::string a = dir.file("a.db");
    const std::string b = dir.file("b.db");
    ASSERT_EQ(VtrService::instance()->createDatabase(a).rCode, RUN_SUCCESS);
    ASSERT_EQ(VtrService::instance()->createDatabase(b).rCode, RUN_SUCCESS);
    const vtrwin::FileIdentity first = vtrwin::fileIdentity(a);
    ASSERT_TRUE(first.known);
    EXPECT_FALSE(first.sameFile(vtrwin::fileIdentity(b)));
    EXPECT_TRUE(first.sameFile(vtrwin::fileIdentity(dir.path() + "/./a.db")));
    EXPECT_FALSE(vtrwin::fileIdentity(dir.file("none.db")).known);
    EXPECT_FALSE(first.sameFile(vtrwin::fileIdentity(dir.file("none.db"))));

    // The same path, once the file there is another.
    ASSERT_EQ(std::remove(a.c_str()), 0);
    ASSERT_EQ(std::rename(b.c_str(), a.c_str()), 0);
    EXPECT_FALSE(first.sameFile(vtrwin::fileIdentity(a)));

    // A connection holds its file: one opened on the same path again is
    // the same connection as long as it lives.
    std::shared_ptr<VtrConnection> one;
    std::shared_ptr<VtrConnection> two;
    ASSERT_EQ(VtrConnection::openExisting(a, one).rCode, RUN_SUCCESS);
    ASSERT_EQ(VtrConnection::openExisting(dir.path() + "/./a.db", two).rCode, RUN_SUCCESS);
    EXPECT_EQ(one, two);
}

TEST(ServiceFiles, AFolderAndFileNamedInChineseAreMadeAndOpenedUnderTheirNames)
{
    namespace fs = std::filesystem;
    vtrtest::TempDir dir;
    // The names as the file system keeps them, given without the
    // library's own conversions.
    const fs::path folder = vtrwin::fsPath(dir.path()) / fs::u8path(u8"数据");
    const fs::path file = folder / fs::u8path(u8"数据.db");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string db = dir.path() + "/数据/数据.db";  // the caller's text

    ResultMsg rm = VantorNew::createVtrConfigDB(db);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(file, ec)) << "the file is not there under its name";
    auto names = [&folder] {
        std::set<std::string> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            found.insert(entry.path().filename().u8string());
        }
        return found;
    };
    EXPECT_EQ(names(), std::set<std::string>{u8"数据.db"});

    const std::string native = vtrwin::fromFsPath(file);
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        VtrSession* session = nullptr;
        rm = VtrService::instance()->createSession(db, session);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        InstanceDataManager* idm = nullptr;
        ASSERT_EQ(session->createInstanceDataManager(idm, 1).rCode, RUN_SUCCESS);
        ITableData row;
        row._tableInnerName = "T_M_Project";
        row._colNum = 1;
        row._cloInnerName[0] = "Name";
        row._colValue[0] = name;
        int id = 0;
        rm = idm->insertRow(row, id);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        delete idm;
        delete session;
    }
    EXPECT_EQ(vtrtest::querySql(native, "SELECT group_concat(Name) FROM T_M_Project"),
              "first,second");

    // Closed everywhere: the look at the file reads it as it lies.
    rm = VtrService::instance()->checkCatalog(db);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    rm = VantorNew::setCurrVtrConfigDB(db);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(vtrtest::execSql(native, "DROP TABLE T_M_Folder"), "");
    rm = VtrService::instance()->checkCatalog(db);
    EXPECT_EQ(rm.rMsg.rfind("ERROR: 缺少元数据表 T_M_Folder：", 0), 0u) << rm.rMsg;
    rm = VtrService::instance()->createDatabase(db);
    EXPECT_EQ(rm.rMsg.rfind("ERROR: 数据库文件已存在，不能覆盖：", 0), 0u) << rm.rMsg;
    VantorNew::setCurrVtrConfigDB("");
    EXPECT_EQ(names(), std::set<std::string>{u8"数据.db"});
}

TEST(ServiceFiles, ARefusedFileIsLeftAsItWas)
{
    vtrtest::TempDir dir;
    const std::string empty = dir.file("empty.db");
    std::ofstream(empty).close();
    const std::string plain = dir.file("plain.db");
    std::ofstream(plain).close();
    ASSERT_EQ(vtrtest::execSql(plain, "CREATE TABLE t (a)"), "");
    ASSERT_EQ(vtrtest::querySql(plain, "PRAGMA journal_mode"), "delete");

    for (const std::string& path : {empty, plain}) {
        EXPECT_NE(VantorNew::setCurrVtrConfigDB(path).rCode, RUN_SUCCESS) << path;
        EXPECT_NE(VantorNew::setCurrentWorkDB(path, 1).rCode, RUN_SUCCESS) << path;
    }
    std::ifstream in(empty, std::ios::binary | std::ios::ate);
    EXPECT_EQ(in.tellg(), 0) << "an empty file stays empty";
    EXPECT_EQ(vtrtest::querySql(plain, "PRAGMA journal_mode"), "delete");
}

TEST(ServiceFiles, FacadeManagersStayValidAcrossSwitches)
{
    vtrtest::TempDir dir;
    const std::string a = dir.file("a.db");
    const std::string b = dir.file("b.db");
    ASSERT_EQ(VantorNew::createVtrConfigDB(a).rCode, RUN_SUCCESS);
    ASSERT_EQ(VantorNew::createVtrConfigDB(b).rCode, RUN_SUCCESS);
    ASSERT_EQ(VantorNew::setCurrVtrConfigDB(a).rCode, RUN_SUCCESS);
    InstanceDataManager* idm = VantorNew::getCurrVtrConfigIDM();
    VtrSession* session = idm->getPSession();
    ASSERT_EQ(VantorNew::setCurrVtrConfigDB(dir.file("missing.db")).rCode, RUN_FAIL);
    EXPECT_EQ(session->commit().rCode, RUN_FAIL) << "no database while the switch failed";
    ASSERT_EQ(VantorNew::setCurrVtrConfigDB(b).rCode, RUN_SUCCESS);
    EXPECT_EQ(VantorNew::getCurrVtrConfigIDM(), idm);
    EXPECT_EQ(session->commit().rCode, RUN_SUCCESS);
    ITableData row;
    row._tableInnerName = "T_M_Project";
    row._colNum = 1;
    row._cloInnerName[0] = "Name";
    row._colValue[0] = "in b";
    int id = 0;
    ASSERT_EQ(idm->insertRow(row, id).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(b, "SELECT Name FROM T_M_Project"), "in b");
    EXPECT_EQ(vtrtest::querySql(a, "SELECT count(*) FROM T_M_Project"), "0");
}

TEST_F(ServiceTest, SQLitesOwnTablesAreNoOnesRows)
{
    int a = add("a", "1");
    for (const char* t : {"sqlite_sequence", "SQLITE_MASTER", "sqlite_schema"}) {
        EXPECT_EQ(idm->deleteITableDataAll(t).rCode, RUN_FAIL) << t;
        std::list<ITableData> rows;
        EXPECT_EQ(idm->getITableData(t, {column("name", 2)}, {}, rows, nullptr).rCode, RUN_FAIL)
            << t;
    }
    EXPECT_GT(add("b", "2"), a);
}

TEST_F(ServiceTest, LikeWithoutWildcardOnANumberColumnStaysLike)
{
    add("n", "77");
    EXPECT_TRUE(names({cond("Age_1", "like", "077")}).empty());
    EXPECT_EQ(names({cond("Age_1", "like", "77")}).size(), 1u);
    EXPECT_EQ(names({cond("Age_1", "=", "077")}).size(), 1u) << "= compares numbers";
}

}  // namespace
