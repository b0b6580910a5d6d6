// Finders of the scene information, the folder-table and model-table
// relations and the normal columns, and the pair finders of the relations,
// which keep one relation per pair and delete the duplicates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "LogManager.h"
#include "M_NormalColumnDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "StringHelper.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrWinApi.h"

using namespace VantorSpace;

namespace {

// Only the end of a log line is compared with this text, so whatever the logger puts in front of
// it does not matter.
const std::string kDuplicateLogLine =
    ": [Msg]:RUN:M_R_ModelTableDAO::FindByModelIDAndTableID:pod->delself()";

bool endsWith(const std::string& text, const std::string& end)
{
    // The length is checked first: with a shorter text the unsigned subtraction would wrap around
    // and compare would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// A fresh configuration database with the working folder as current
/// directory and a run log of its own file (mode 1) installed.
class MetaFinders : public vtrtest::ConfigDBTest {
protected:
    // The base class goes first because its folder is needed here. The directory changes before
    // the log manager is made, so that relative paths used from then on lead into the test's own
    // folder.
    void SetUp() override
    {
        ConfigDBTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Stays empty when getcwd fails, and TearDown then leaves the directory alone.
        _savedDir = cwd;
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        _log = std::make_unique<LogManager>(1);
        // The log's folder and file name are joined with a backslash, and nativePath turns the
        // result into a path that a standard stream can open here.
        _logPath = vtrwin::nativePath(_log->logFolder + "\\" + _log->logFileName());
        // Only a plain pointer is handed over; the fixture keeps ownership of the log manager.
        VantorNew::setLOGGER(_log.get());
    }

    void TearDown() override
    {
        // The logger is taken out before it is destroyed, or the installed pointer would dangle.
        VantorNew::setLOGGER(nullptr);
        _log.reset();
        if (!_savedDir.empty()) {
            EXPECT_EQ(chdir(_savedDir.c_str()), 0);
        }
    }

    /// The lines of the day's log file.
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        // If there is no file yet, the first read fails and the result is empty, so a test that
        // expects no logging needs no special case.
        std::ifstream in(_logPath);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Counts the lines that the model-table pair finder writes for duplicates. The file is read
    // anew on each call and the count covers all of it, so a test that wants the lines of one step
    // has to compare two counts.
    int duplicateLogLines() const
    {
        int n = 0;
        for (const std::string& line : logLines()) {
            n += endsWith(line, kDuplicateLogLine) ? 1 : 0;
        }
        return n;
    }

    // Stores a relation by a plain save and returns its key. The save accepts a pair that is
    // already stored, which is how the tests below make their duplicates.
    int modelTable(int modelID, int tableID)
    {
        M_R_ModelTableDAO r;
        r._t_M_EntityModelID = modelID;
        r._t_M_EntityTableID = tableID;
        ResultMsg rm = r.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return r._ID;
    }

    int folderTable(int folderID, int tableID)
    {
        M_R_FolderTableDAO r;
        r._t_M_FolderID = folderID;
        r._t_M_EntityTableID = tableID;
        ResultMsg rm = r.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return r._ID;
    }

    // The object ID marks the row, so results can be compared with fixed numbers instead of keys.
    // The scene type is the same in each row because no finder used here asks for it.
    int scene(int objectID, int modelID, int parentType, int parentID)
    {
        M_SceneInfoDAO s;
        s._dataObjectId = objectID;
        s._sceneType = 2;
        s._entityModelID = modelID;
        s._parentType = parentType;
        s._parentID = parentID;
        ResultMsg rm = s.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return s._ID;
    }

    /// The keys of the rows of `table` with the condition, in key order.
    std::string keys(const std::string& table, const std::string& where) const
    {
        // The inner select puts the keys in order before group_concat joins them with commas, for
        // example "1,2,4". The condition "1" is true for each row and so lists the whole table.
        return vtrtest::querySql(db, "SELECT group_concat(id) FROM (SELECT id FROM \"" + table +
                                         "\" WHERE " + where + " ORDER BY id)");
    }

    // Reads the keys, then deletes the objects and empties the list. A pointer to a local object
    // has to be taken out before this call.
    template <class T>
    static std::vector<int> idsOf(std::list<T*>& list)
    {
        std::vector<int> out;
        for (T* p : list) {
            out.push_back(p->_ID);
        }
        T_deletePtrList(list);
        list.clear();
        return out;
    }

    // Works like idsOf, but returns the object IDs that scene() was given.
    template <class T>
    static std::vector<int> objectIDsOf(std::list<T*>& list)
    {
        std::vector<int> out;
        for (T* p : list) {
            out.push_back(p->_dataObjectId);
        }
        T_deletePtrList(list);
        list.clear();
        return out;
    }

private:
    // The directory to go back to, since the current directory belongs to the whole process and
    // would otherwise carry over into later tests.
    std::string _savedDir;
    std::unique_ptr<LogManager> _log;
    std::string _logPath;
};

using Ids = std::vector<int>;

}  // namespace

// ------------------------------------------------------------ scene info --

TEST_F(MetaFinders, SceneInfoIsFoundByModelAndByParentKindAndID)
{
    // Rows 2, 3 and 4 each differ from row 1 in one searched value: the parent kind, the model and
    // the parent ID. Row 5 has model 30, which a search for model 3 must not match.
    scene(1, 3, SCENE_KIND_FOLDER, 10);
    scene(2, 3, SCENE_KIND_TABLE, 10);
    scene(3, 4, SCENE_KIND_FOLDER, 10);
    scene(4, 3, SCENE_KIND_FOLDER, 11);
    scene(5, 30, SCENE_KIND_FOLDER, 10);

    struct Case {
        const char* name;
        int modelID;  // -1: FindByParentTypeAndParentID
        int parentType;
        int parentID;
        Ids objects;
    };
    const Case cases[] = {
        {"folder 10 in every model", -1, SCENE_KIND_FOLDER, 10, {1, 3, 5}},
        {"table 10 is another parent", -1, SCENE_KIND_TABLE, 10, {2}},
        {"folder 10 in model 3", 3, SCENE_KIND_FOLDER, 10, {1}},
        {"table 10 in model 3", 3, SCENE_KIND_TABLE, 10, {2}},
        {"a model that no row carries", 99, SCENE_KIND_FOLDER, 10, {}},
        {"a parent that no row carries", -1, SCENE_KIND_FOLDER, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::list<M_SceneInfoDAO*> found;
        ResultMsg rm = c.modelID < 0
                           ? M_SceneInfoDAO::FindByParentTypeAndParentID(c.parentType, c.parentID,
                                                                         found)
                           : M_SceneInfoDAO::FindByModelIDAndParentTypeAndParentID(
                                 c.modelID, c.parentType, c.parentID, found);
        // A search without a match is a success with an empty list, as the last two rows show.
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(objectIDsOf(found), c.objects);
    }

    std::list<M_SceneInfoDAO*> found;
    // The list can be used again because objectIDsOf empties it. Model 3 gives objects 1, 2 and 4;
    // object 3 belongs to model 4 and object 5 to model 30.
    EXPECT_EQ(M_SceneInfoDAO::FindByEntityModelID(3, found).rCode, RUN_SUCCESS);
    EXPECT_EQ(objectIDsOf(found), (Ids{1, 2, 4}));
    EXPECT_EQ(M_SceneInfoDAO::FindAll(found).rCode, RUN_SUCCESS);
    EXPECT_EQ(objectIDsOf(found), (Ids{1, 2, 3, 4, 5}));
}

// ---------------------------------------------------------- list finders --

TEST_F(MetaFinders, RelationsAndColumnsAreFoundByEqualityInKeyOrder)
{
    // The IDs 7, 70 and 17, and 5, 15 and 50, contain each other as text, so only a comparison of
    // whole numbers gives the lists expected below.
    const int a = modelTable(7, 5);
    const int b = modelTable(70, 5);
    const int c = modelTable(7, 15);
    const int d = modelTable(17, 50);
    // The first two folder relations hold the same numbers the other way round. A finder that
    // mixed up its columns would return the second for folder 5 instead of the first.
    const int f = folderTable(5, 7);
    const int g = folderTable(7, 5);
    const int h = folderTable(5, 70);

    std::list<M_R_ModelTableDAO*> models;
    std::list<M_R_FolderTableDAO*> folders;
    // This finder takes its model ID as a double. 7.0 matches the stored 7, but 7.5 matches
    // nothing; cutting it down to 7 would bring back two rows.
    EXPECT_EQ(M_R_ModelTableDAO::FindByT_M_EntityModelID(7.0, models).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(models), (Ids{a, c}));
    EXPECT_EQ(M_R_ModelTableDAO::FindByT_M_EntityModelID(7.5, models).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(models), Ids{});
    EXPECT_EQ(M_R_ModelTableDAO::FindByT_M_EntityTableID(5, models).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(models), (Ids{a, b}));
    EXPECT_EQ(M_R_ModelTableDAO::FindAll(models).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(models), (Ids{a, b, c, d}));
    EXPECT_EQ(M_R_FolderTableDAO::FindByT_M_FolderID(5, folders).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(folders), (Ids{f, h}));
    EXPECT_EQ(M_R_FolderTableDAO::FindByT_M_EntityTableID(5, folders).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(folders), (Ids{g}));
    EXPECT_EQ(M_R_FolderTableDAO::FindAll(folders).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(folders), (Ids{f, g, h}));

    M_NormalColumnDAO first, second, elsewhere;
    first._t_M_EntityTableID = 5;
    second._t_M_EntityTableID = 5;
    elsewhere._t_M_EntityTableID = 50;
    // Bare rows: the columns' own save would ask for stored tables 5 and 50.
    ASSERT_EQ(first.M_ObjectDAO::save(0).rCode, RUN_SUCCESS);
    // Stored between the two columns of table 5, so its key lies between theirs. FindAll must
    // return it in the middle, and the finder for table 5 must pass over it.
    ASSERT_EQ(elsewhere.M_ObjectDAO::save(0).rCode, RUN_SUCCESS);
    ASSERT_EQ(second.M_ObjectDAO::save(0).rCode, RUN_SUCCESS);
    std::list<M_NormalColumnDAO*> columns;
    M_NormalColumnDAO kept;
    columns.push_back(&kept);  // the caller's entries stay in front
    EXPECT_EQ(M_NormalColumnDAO::FindByT_M_EntityTableID(5, columns).rCode, RUN_SUCCESS);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns.front(), &kept);
    // The local object leaves the list before idsOf deletes the rest.
    columns.pop_front();
    EXPECT_EQ(idsOf(columns), (Ids{first._ID, second._ID}));
    EXPECT_EQ(M_NormalColumnDAO::FindByT_M_EntityTableID(6, columns).rCode, RUN_SUCCESS);
    EXPECT_TRUE(columns.empty());
    EXPECT_EQ(M_NormalColumnDAO::FindAll(columns).rCode, RUN_SUCCESS);
    EXPECT_EQ(idsOf(columns), (Ids{first._ID, elsewhere._ID, second._ID}));
}

// Neither NaN nor infinity can equal a stored ID, and the finder has to report that as an error
// instead of an empty success. A relation is stored first, so an empty list cannot be put down to
// an empty table.
TEST_F(MetaFinders, AModelIDThatIsNoNumberFailsWithAMessage)
{
    modelTable(7, 5);
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double id : bad) {
        SCOPED_TRACE(StringHelper::doubleTostring(id));
        std::list<M_R_ModelTableDAO*> models;
        ResultMsg rm = M_R_ModelTableDAO::FindByT_M_EntityModelID(id, models);
        EXPECT_NE(rm.rCode, RUN_SUCCESS);
        EXPECT_FALSE(rm.rMsg.empty());
        EXPECT_TRUE(models.empty());
    }
}

// ------------------------------------------------------------ pair finders --

TEST_F(MetaFinders, ModelTablePairFinderKeepsTheFirstRowAndDeletesAndLogsEachDuplicate)
{
    // Five rows: the pair 4 and 9 three times, with one row of another table and one of another
    // model between them. Those two share one ID with the pair and must survive.
    const int first = modelTable(4, 9);
    const int otherTable = modelTable(4, 8);
    modelTable(4, 9);
    const int otherModel = modelTable(5, 9);
    modelTable(4, 9);

    M_R_ModelTableDAO* p = nullptr;
    ResultMsg rm = M_R_ModelTableDAO::FindByModelIDAndTableID(4, 9, p);
    // The object handed back belongs to the caller. It gets its owner before the first fatal
    // check, so a failing test does not leak it.
    std::unique_ptr<M_R_ModelTableDAO> owned(p);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_ID, first);
    EXPECT_EQ(p->_t_M_EntityModelID, 4);
    EXPECT_EQ(p->_t_M_EntityTableID, 9);
    // Five rows less the two later copies of the pair leaves three, and the copy with the lowest
    // key is the one kept.
    EXPECT_EQ(keys("T_M_R_ModelTable", "1"),
              std::to_string(first) + "," + std::to_string(otherTable) + "," +
                  std::to_string(otherModel));
    EXPECT_EQ(duplicateLogLines(), 2);

    // Once clean, the finder deletes and logs nothing more.
    M_R_ModelTableDAO* again = nullptr;
    // The pointer starts as null again, so a relation in it can only come from this second call.
    rm = M_R_ModelTableDAO::FindByModelIDAndTableID(4, 9, again);
    std::unique_ptr<M_R_ModelTableDAO> ownedAgain(again);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->_ID, first);
    // The count covers the whole log, so 2 here means that the second call added no line.
    EXPECT_EQ(duplicateLogLines(), 2);
    EXPECT_EQ(keys("T_M_R_ModelTable", "1"),
              std::to_string(first) + "," + std::to_string(otherTable) + "," +
                  std::to_string(otherModel));
}

TEST_F(MetaFinders, FolderTablePairFinderDeletesDuplicatesWithoutLogging)
{
    // The pair 4 and 9 is stored three times, and once with the numbers swapped. The swapped row
    // is a different relation, so it has to stay.
    const int first = folderTable(4, 9);
    folderTable(4, 9);
    const int reversed = folderTable(9, 4);
    folderTable(4, 9);

    M_R_FolderTableDAO* p = nullptr;
    ResultMsg rm = M_R_FolderTableDAO::FindByFolderIDAndTableID(4, 9, p);
    std::unique_ptr<M_R_FolderTableDAO> owned(p);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_ID, first);
    EXPECT_EQ(p->_t_M_FolderID, 4);
    EXPECT_EQ(p->_t_M_EntityTableID, 9);
    EXPECT_EQ(keys("T_M_R_FolderTable", "1"),
              std::to_string(first) + "," + std::to_string(reversed));
    // The whole log has to be empty here, which would also show a message with another text than
    // the one duplicateLogLines looks for.
    EXPECT_TRUE(logLines().empty());
}

TEST_F(MetaFinders, PairFindersWithoutAMatchLeaveTheCallersPointerAndEveryRow)
{
    // Both tables hold a duplicated pair that is not the one asked for, so a finder that cleaned
    // up more than its own pair would change the row counts below.
    modelTable(4, 9);
    modelTable(4, 9);
    folderTable(4, 9);
    folderTable(4, 9);

    M_R_ModelTableDAO mineModel;
    // The pointer starts at a local object, not at null, so the test can tell a pointer left alone
    // from one that was reset. A caller therefore cannot read "not found" from the result code; it
    // has to look at the pointer.
    M_R_ModelTableDAO* pm = &mineModel;
    EXPECT_EQ(M_R_ModelTableDAO::FindByModelIDAndTableID(9, 4, pm).rCode, RUN_SUCCESS);
    EXPECT_EQ(pm, &mineModel);
    M_R_FolderTableDAO mineFolder;
    M_R_FolderTableDAO* pf = &mineFolder;
    // The folder matches and the table does not, while the model search above uses the stored
    // numbers in swapped order.
    EXPECT_EQ(M_R_FolderTableDAO::FindByFolderIDAndTableID(4, 8, pf).rCode, RUN_SUCCESS);
    EXPECT_EQ(pf, &mineFolder);

    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_R_ModelTable"), "2");
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_R_FolderTable"), "2");
    EXPECT_EQ(duplicateLogLines(), 0);
}

// A duplicate that cannot be deleted: the failure is what the finder
// reports, even when a later duplicate is deleted fine; the first relation
// is still handed back.
TEST_F(MetaFinders, PairFindersReportAFailedDuplicateDeletionAndStillDeleteTheRest)
{
    struct Case {
        const char* table;
        bool logs;
    };
    const Case cases[] = {{"T_M_R_ModelTable", true}, {"T_M_R_FolderTable", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The flag also selects the class: true stands for the model-table relation, false for the
        // folder-table relation.
        const bool model = c.logs;
        // Stores the same pair on each call, so three calls give the row to keep, a duplicate that
        // cannot be deleted and one that can.
        auto add = [&] { return model ? modelTable(4, 9) : folderTable(4, 9); };
        const int first = add();
        const int stuck = add();
        add();
        // The trigger aborts the deletion of that one key and lets other deletions through. Its
        // name contains the table's name because both cases run in the same database, where
        // trigger names have to be unique.
        const std::string trigger = std::string("CREATE TRIGGER keep_") + c.table +
                                    " BEFORE DELETE ON " + c.table + " WHEN old.id = " +
                                    std::to_string(stuck) +
                                    " BEGIN SELECT RAISE(ABORT, 'row is locked'); END";
        ASSERT_EQ(vtrtest::execSql(db, trigger), "");
        const int loggedBefore = duplicateLogLines();

        int handedBack = 0;
        ResultMsg rm;
        if (model) {
            M_R_ModelTableDAO* p = nullptr;
            rm = M_R_ModelTableDAO::FindByModelIDAndTableID(4, 9, p);
            // The key is copied out before the object is deleted; 0 stands for no object.
            handedBack = p ? p->_ID : 0;
            delete p;
        } else {
            M_R_FolderTableDAO* p = nullptr;
            rm = M_R_FolderTableDAO::FindByFolderIDAndTableID(4, 9, p);
            handedBack = p ? p->_ID : 0;
            delete p;
        }
        // The third row is deleted after the failure, and that success must not replace the failed
        // result or its message.
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_NE(rm.rMsg.find("row is locked"), std::string::npos) << rm.rMsg;
        EXPECT_EQ(handedBack, first);
        // The first row and the blocked one remain; the third is gone, so the finder went on after
        // the failure.
        EXPECT_EQ(keys(c.table, "1"), std::to_string(first) + "," + std::to_string(stuck));
        // Two lines for one successful deletion: the model finder logs each duplicate it tries to
        // delete, the blocked one included. The folder finder logs none.
        EXPECT_EQ(duplicateLogLines() - loggedBefore, model ? 2 : 0);
    }
}

TEST_F(MetaFinders, PairFinderWhoseReadFailsDeletesNothing)
{
    const int first = modelTable(4, 9);
    const int second = modelTable(4, 9);
    // Renaming the table makes the finder's select fail but keeps the rows, which can still be
    // counted under the new name.
    ASSERT_EQ(vtrtest::execSql(db, "ALTER TABLE T_M_R_ModelTable RENAME TO T_M_R_Moved"), "");

    M_R_ModelTableDAO mine;
    M_R_ModelTableDAO* p = &mine;
    ResultMsg rm = M_R_ModelTableDAO::FindByModelIDAndTableID(4, 9, p);
    EXPECT_NE(rm.rCode, RUN_SUCCESS);
    EXPECT_FALSE(rm.rMsg.empty());
    // A failed read leaves the caller's pointer as it was, just like a search without a match.
    EXPECT_EQ(p, &mine);
    EXPECT_EQ(keys("T_M_R_Moved", "1"), std::to_string(first) + "," + std::to_string(second));
    EXPECT_EQ(duplicateLogLines(), 0);
}
