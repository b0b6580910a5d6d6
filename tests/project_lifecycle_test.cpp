// The project's own save (its UID), its cascading deletion and its links
// to entity models.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "LogManager.h"
#include "M_EntityModelDAO.h"
#include "M_ProjectDAO.h"
#include "StringHelper.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

// Has 36 characters. The UID test cuts it to 32 and to 31, the two sides of the length at which
// save() keeps the UID of a stored project.
const std::string kGuid36 = "0123ABCD-0123-abcd-0123-0123456789AB";

/// A configuration database and a mode-1 run log in the test's own folder.
class ProjectLifecycleTest : public vtrtest::ConfigDBTest {
protected:
    void SetUp() override
    {
        vtrtest::ConfigDBTest::SetUp();
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldDir = buf;
        // logText() opens DB_Log by a relative path, so the test's own folder has to be the
        // working directory for as long as a test reads the log.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        log.reset(new LogManager(1));
        // The library gets a bare pointer; the fixture's unique_ptr stays the owner.
        VantorNew::setLOGGER(log.get());
    }
    void TearDown() override
    {
        // The logger is unset before it is destroyed, so the library is not left with a dangling
        // pointer. Going back to the old directory keeps the next test from starting in this
        // test's folder.
        VantorNew::setLOGGER(nullptr);
        log.reset();
        ASSERT_EQ(chdir(oldDir.c_str()), 0);
    }

    std::string logText()
    {
        // The name is built from the current time, so it is made anew on each call. A log that
        // does not exist yet reads as an empty string, which occurrences() counts as 0.
        std::ifstream in("DB_Log/db_log" + StringHelper::currTimeStr(3) + ".log");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The search goes on one byte after each hit, so overlapping hits count too: "aa" is found
    // twice in "aaa".
    static size_t occurrences(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) {
            ++n;
        }
        return n;
    }

    // A save would replace a short UID, so the wanted one is put into the row with SQL afterwards.
    // The local object still holds the generated UID; callers load the project again by the
    // returned id.
    int storedProject(const std::string& uid)
    {
        M_ProjectDAO p;
        p._name = "p";
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_EQ(p.save(0).rCode, RUN_SUCCESS);
        EXPECT_EQ(vtrtest::execSql(db, "UPDATE T_M_Project SET UID = '" + uid + "' WHERE id = " +
                                           std::to_string(p._ID)),
                  "");
        return p._ID;
    }

    // The project must be saved already, since its _ID is what links the model. The models share
    // the name "m" and differ in version; the object ends here and only the row's id is returned.
    int model(M_ProjectDAO& p, int version)
    {
        M_EntityModelDAO m;
        m._name = "m";
        m._version = version;
        ResultMsg rm = p.addEntityModel(&m, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(m._rProjectID, p._ID);
        return m._ID;
    }

    std::string oldDir;
    std::unique_ptr<LogManager> log;
};

TEST_F(ProjectLifecycleTest, AProjectGetsAUIDWhenNewOrWhenItsUIDIsShort)
{
    struct Case {
        const char* what;
        bool stored;
        std::string uid;
        bool newUid;
    } cases[] = {
        {"new project with a GUID", false, kGuid36, true},
        {"new project without", false, "", true},
        {"stored, full GUID", true, kGuid36, false},
        {"stored, 32 characters", true, kGuid36.substr(0, 32), false},
        {"stored, 31 characters", true, kGuid36.substr(0, 31), true},
        {"stored, empty", true, "", true},
    };
    for (const Case& c : cases) {
        M_ProjectDAO* p = nullptr;
        std::unique_ptr<M_ProjectDAO> fresh;
        if (c.stored) {
            ASSERT_EQ(M_ProjectDAO::FindByID(storedProject(c.uid), p).rCode, RUN_SUCCESS);
            ASSERT_NE(p, nullptr);
            // FindByID hands over an object that the caller must free; from here on both branches
            // leave it in the same owner.
            fresh.reset(p);
        } else {
            fresh.reset(new M_ProjectDAO());
            fresh->_uID = c.uid;
        }
        // The log entry names the id from before the save, and a new project's id changes in
        // save(), so it is remembered here.
        int idBefore = fresh->_ID;
        // Counted after storedProject(), whose own save of a new project also writes such an
        // entry. The log grows over all cases, so just the difference counts.
        size_t linesBefore = occurrences(logText(), "的uid = ");
        ResultMsg rm = fresh->save(0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << c.what << rm.rMsg;
        std::string text = logText();
        if (c.newUid) {
            EXPECT_NE(fresh->_uID, c.uid) << c.what;
            EXPECT_EQ(fresh->_uID.size(), 36u) << c.what;
            EXPECT_EQ(occurrences(text, "的uid = "), linesBefore + 1) << c.what;
            EXPECT_NE(text.find("[Msg]:生成M_ProjectDAO(_ID = " + std::to_string(idBefore) +
                                ")的uid = " + fresh->_uID),
                      std::string::npos)
                << c.what;
        } else {
            EXPECT_EQ(fresh->_uID, c.uid) << c.what;
            EXPECT_EQ(occurrences(text, "的uid = "), linesBefore) << c.what;
        }
        // The row must agree with the object in both branches, whether the UID was made or kept.
        EXPECT_EQ(vtrtest::querySql(db, "SELECT UID FROM T_M_Project WHERE id = " +
                                            std::to_string(fresh->_ID)),
                  fresh->_uID)
            << c.what;
    }
}

TEST_F(ProjectLifecycleTest, ModelsAreLinkedListedAndUnlinked)
{
    M_ProjectDAO p;
    ASSERT_EQ(p.save(0).rCode, RUN_SUCCESS);
    int first = model(p, 1);
    model(p, 2);
    std::list<M_EntityModelDAO*> models;
    ASSERT_EQ(p.getEntityModelList(models).rCode, RUN_SUCCESS);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models.front()->_ID, first);
    ASSERT_EQ(p.removeEntityModel(models.front(), 0).rCode, RUN_SUCCESS);
    // Unlinking also changes the caller's object: its project id goes to 0.
    EXPECT_EQ(models.front()->_rProjectID, 0);
    T_deletePtrList(models);
    // The second listing has to start from an empty list, or freed pointers could be counted with
    // the new ones.
    models.clear();
    ASSERT_EQ(p.getEntityModelList(models).rCode, RUN_SUCCESS);
    EXPECT_EQ(models.size(), 1u);
    T_deletePtrList(models);

    EXPECT_EQ(p.addEntityModel(nullptr, 0).rCode, RUN_FAIL);
    EXPECT_EQ(p.removeEntityModel(nullptr, 0).rCode, RUN_FAIL);
}

TEST_F(ProjectLifecycleTest, DeletionStopsAtTheFirstModelThatCannotBeDeleted)
{
    M_ProjectDAO p;
    ASSERT_EQ(p.save(0).rCode, RUN_SUCCESS);
    int v1 = model(p, 1);
    int v2 = model(p, 2);
    int v3 = model(p, 3);
    // RAISE(ABORT) makes the DELETE of the second model fail with this text, while the WHEN clause
    // lets the other models go. The text must then turn up in the result of delself().
    ASSERT_EQ(vtrtest::execSql(db, "CREATE TRIGGER keep BEFORE DELETE ON T_M_EntityModel WHEN "
                                   "OLD.id = " + std::to_string(v2) +
                                       " BEGIN SELECT RAISE(ABORT, 'model is held'); END;"),
              "");
    ResultMsg rm = p.delself(0);
    EXPECT_NE(rm.rCode, RUN_SUCCESS);
    // rfind with position 0 can match at the start alone, so this is a test for a prefix.
    EXPECT_EQ(rm.rMsg.rfind("M_ProjectDAO::delself()错误", 0), 0u) << rm.rMsg;
    EXPECT_NE(rm.rMsg.find("model is held"), std::string::npos) << rm.rMsg;
    // The first model is gone, the second is held and the third was not reached. What was deleted
    // before the failure is not brought back: with ids 1, 2 and 3 this reads "2,3".
    EXPECT_EQ(vtrtest::querySql(db, "SELECT group_concat(id) FROM T_M_EntityModel"),
              std::to_string(v2) + "," + std::to_string(v3));
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project"), "1");
    (void)v1;

    ASSERT_EQ(vtrtest::execSql(db, "DROP TRIGGER keep"), "");
    // Once the obstacle is gone, the same object can be deleted again; the call takes the two
    // remaining models and then the project row.
    EXPECT_EQ(p.delself(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_EntityModel"), "0");
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project"), "0");
}

TEST_F(ProjectLifecycleTest, AProjectWithoutModelsDeletesOnlyItsRow)
{
    M_ProjectDAO p;
    ASSERT_EQ(p.save(0).rCode, RUN_SUCCESS);
    M_ProjectDAO other;
    ASSERT_EQ(other.save(0).rCode, RUN_SUCCESS);
    // The other project's model shows that the cascade picks models by project and does not empty
    // the table.
    model(other, 1);
    EXPECT_EQ(p.delself(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project"), "1");
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_EntityModel"), "1");
}

TEST_F(ProjectLifecycleTest, DeletionsThatCannotReadTheModelsDeleteNothing)
{
    M_ProjectDAO p;
    ASSERT_EQ(p.save(0).rCode, RUN_SUCCESS);
    model(p, 1);
    // A model taken out of its project carries 0; an unsaved project must
    // not take such models for its own.
    M_EntityModelDAO loose;
    loose._name = "loose";
    // The qualified name runs the base class's save and no override, so the model is stored
    // without a project.
    ASSERT_EQ(loose.M_ObjectDAO::save(0).rCode, RUN_SUCCESS);
    M_ProjectDAO unsaved;
    // Set to the same 0 that the loose model carries; a deletion that searched by this id would
    // take that model. Both rows, the loose one and that of p, must remain.
    unsaved._ID = 0;
    EXPECT_EQ(unsaved.delself(0).rCode, RUN_FAIL);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_EntityModel"), "2");

    // Without its table the list of models cannot be read. delself() must give up before it
    // deletes the project row, or models would be left pointing to no project.
    ASSERT_EQ(vtrtest::execSql(db, "ALTER TABLE T_M_EntityModel RENAME TO T_M_EntityModel_x"), "");
    ResultMsg rm = p.delself(0);
    EXPECT_NE(rm.rCode, RUN_SUCCESS);
    EXPECT_FALSE(rm.rMsg.empty());
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project"), "1");
}

}  // namespace
