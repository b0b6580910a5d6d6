// Entity models, folders and entity tables against a real configuration
// database: their mappers, finders and the navigation between them, the
// version window, the clean-up of relation rows while reading (with its run
// log), folder tree walks (also over cycles made directly in the file), and
// failures injected through the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "LogManager.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityModelMapper.h"
#include "M_EntityTableDAO.h"
#include "M_EntityTableMapper.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_FolderMapper.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "Mapper.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrWinApi.h"

using namespace VantorSpace;
namespace fs = std::filesystem;

namespace {

using vtrtest::contains;

using IDs = std::vector<int>;

/// The keys of the objects in `list` in list order (0 for a null entry);
/// the objects are freed and the list emptied.
template <class T>
IDs takeIDs(std::list<T*>& list)
{
    IDs ids;
    for (const T* p : list) {
        ids.push_back(p != nullptr ? p->_ID : 0);
    }
    T_deletePtrList(list);
    list.clear();
    return ids;
}

struct MapperDeleter {
    void operator()(Mapper* m) const { releaseMapper(m); }
};

/// The row an object's mapper writes, one "name:type=value" per slot.
std::vector<std::string> rowOf(DAO& object)
{
    std::unique_ptr<Mapper, MapperDeleter> mapper(object.createMapper());
    ITableData row;
    if (mapper == nullptr || mapper->doSave(row, &object) != RUN_SUCCESS) {
        return {"<no row>"};
    }
    std::vector<std::string> out;
    for (int i = 0; i < row._colNum; ++i) {
        out.push_back(row._cloInnerName[i] + ":" + std::to_string(row._colType[i]) + "=" +
                      row._colValue[i]);
    }
    return out;
}

std::string cleanedOutsideWindow(int relationID)
{
    return "RUN:M_EntityModelDAO::getEntityTableList():清理垃圾1" + std::to_string(relationID);
}

std::string cleanedDangling(int relationID)
{
    return "RUN:M_EntityModelDAO::getEntityTableList():清理垃圾2" + std::to_string(relationID);
}

const int kNoTable = 9999;  ///< a table ID that no row has

/// A fresh configuration database, the working folder as current directory
/// and a run log of its own daily file installed; helpers that store the
/// records the tests need.
class Records : public vtrtest::ConfigDBTest {
protected:
    void SetUp() override
    {
        ConfigDBTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        _previousDir = fs::current_path();
        fs::current_path(dir.path());
        _log.reset(new LogManager(1));
        VantorNew::setLOGGER(_log.get());
    }

    void TearDown() override
    {
        VantorNew::setLOGGER(nullptr);
        _log.reset();
        if (!_previousDir.empty()) {
            fs::current_path(_previousDir);
        }
    }

    /// Every progress text of the run log so far ("[Msg]:" entries).
    std::vector<std::string> logged() const
    {
        std::vector<std::string> texts;
        for (const std::string& entry : vtrtest::runLogEntries()) {
            if (entry.compare(0, 6, "[Msg]:") == 0) {
                texts.push_back(entry.substr(6));
            }
        }
        return texts;
    }

    void sql(const std::string& text) { ASSERT_EQ(vtrtest::execSql(db, text), "") << text; }

    int count(const std::string& table, const std::string& where = "1")
    {
        return std::stoi(
            vtrtest::querySql(db, "SELECT COUNT(*) FROM \"" + table + "\" WHERE " + where));
    }

    bool rowExists(const std::string& table, int id)
    {
        return count(table, "id = " + std::to_string(id)) == 1;
    }

    /// Stores the bare row, without the class's own save rules (version
    /// numbering, physical names, temporary folders): these tests build
    /// the exact rows they read.
    template <class T>
    int store(T& object)
    {
        const ResultMsg r = object.M_ObjectDAO::save(0);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_GT(object._ID, 0);
        return object._ID;
    }

    int addModel(const std::string& name, int version, int project = 1, int type = 0)
    {
        M_EntityModelDAO m;
        m._name = name;
        m._version = version;
        m._rProjectID = project;
        m._type = type;
        return store(m);
    }

    int addFolder(int model, int parent, const std::string& name = "f", int folderType = 0)
    {
        M_FolderDAO f;
        f._name = name;
        f._t_M_EntityModelID = model;
        f._t_M_FolderID = parent;
        f._folderType = folderType;
        return store(f);
    }

    int addTable(const std::string& name, int addVersion = 1, int delVersion = 999999)
    {
        M_EntityTableDAO t;
        t._name = name;
        t._addVersion = addVersion;
        t._delVersion = delVersion;
        return store(t);
    }

    int relate(int model, int table)
    {
        M_R_ModelTableDAO r;
        r._t_M_EntityModelID = model;
        r._t_M_EntityTableID = table;
        return store(r);
    }

    int file(int folder, int table)
    {
        M_R_FolderTableDAO r;
        r._t_M_FolderID = folder;
        r._t_M_EntityTableID = table;
        return store(r);
    }

    int addColumn(int table, int addVersion, int delVersion)
    {
        M_NormalColumnDAO c;
        c._t_M_EntityTableID = table;
        c._addVersion = addVersion;
        c._delVersion = delVersion;
        return store(c);
    }

    int addScene(int model, int parentType, int parentID)
    {
        M_SceneInfoDAO s;
        s._entityModelID = model;
        s._parentType = parentType;
        s._parentID = parentID;
        return store(s);
    }

    template <class T>
    std::unique_ptr<T> load(int id)
    {
        T* p = nullptr;
        const ResultMsg r = T::FindByID(id, p);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_NE(p, nullptr) << "no row " << id;
        return std::unique_ptr<T>(p);
    }

    std::unique_ptr<LogManager> _log;
    fs::path _previousDir;
};

}  // namespace

// ---------------------------------------------------------------- mappers --

TEST(RecordMappers, NewObjectsWriteTheirDefaultsInTableOrder)
{
    M_EntityModelDAO model;
    M_FolderDAO folder;
    M_EntityTableDAO table;
    struct Case {
        const char* what;
        DAO& object;
        const char* tableName;
        std::vector<std::string> row;
    };
    const Case cases[] = {
        {"model", model, "T_M_EntityModel",
         {"CreateTime:2=", "Description:2=", "DisplayName:2=", "IsDeleted:1=0", "IsReleased:1=0",
          "IsVersionLocked:1=0", "Name:2=0", "RProjectID:1=0", "Type:1=0", "UpdateTime:2=",
          "Version:1=0"}},
        {"folder", folder, "T_M_Folder",
         {"AddVersion:1=0", "Description:2=", "DisplayName:2=", "FolderType:1=0",
          "IsGenerateDAO:1=0", "Name:2=", "T_M_EntityModelID:1=0", "T_M_FolderID:1=0"}},
        {"table", table, "T_M_EntityTable",
         {"AddVersion:1=0", "CountType:1=0", "DelVersion:1=999999", "Description:2=",
          "DisplayName:2=", "InnerName:2=", "IsDeleted:1=0", "Name:2=", "Type:1=0",
          "Version:1=0", "WhiteBoxType:2=1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.object._daoKind, DAO_KIND_OBJECT);
        EXPECT_EQ(c.object._ID, -1) << "a new object is not stored";
        EXPECT_EQ(rowOf(c.object), c.row);

        std::unique_ptr<Mapper, MapperDeleter> mapper(c.object.createMapper());
        ASSERT_NE(mapper, nullptr);
        EXPECT_EQ(mapper->_entityInnerName, c.tableName);
        ITableData row;
        ASSERT_EQ(mapper->doSave(row, &c.object), RUN_SUCCESS);
        EXPECT_EQ(row._tableInnerName, c.tableName);
        for (int i = 0; i < ITABLEDATA_MAX_COLS; ++i) {
            EXPECT_NE(row._cloInnerName[i], "id") << "slot " << i;
        }

        // A null object is refused and the row stays as it was.
        ITableData untouched;
        untouched._tableInnerName = "before";
        untouched._cloInnerName[0] = "keep";
        untouched._colNum = 5;
        EXPECT_EQ(mapper->doSave(untouched, nullptr), RUN_FAIL);
        EXPECT_EQ(untouched._tableInnerName, "before");
        EXPECT_EQ(untouched._cloInnerName[0], "keep");
        EXPECT_EQ(untouched._colNum, 5);
    }
    EXPECT_FALSE(table.isBelongToDictionaryModel());
}

TEST_F(Records, EveryMemberSurvivesStoreAndLoad)
{
    M_EntityModelDAO model;
    model._name = "模型'甲'";
    model._description = "说明 O'Neil";
    model._displayName = "显示";
    model._isDeleted = 1;
    model._isReleased = -2;
    model._isVersionLocked = 1;
    model._type = 2;
    model._version = 7;
    model._rProjectID = 33;
    model._createTime = "2024-10-29 14:03:07";
    model._updateTime = "2024-10-30 08:00:00";

    M_FolderDAO folder;
    folder._name = "模块";
    folder._addVersion = 4;
    folder._description = "d'";
    folder._displayName = "显示名";
    folder._folderType = 2;
    folder._isGenerateDAO = 1;
    folder._t_M_EntityModelID = 12;
    folder._t_M_FolderID = -1;

    M_EntityTableDAO table;
    table._name = "T_表";
    table._addVersion = 2;
    table._countType = 1;
    table._delVersion = 5;
    table._description = "描述'";
    table._displayName = "数据类";
    table._innerName = "T_表_2";
    table._isDeleted = 1;
    table._type = -4;
    table._version = 3;
    table._whiteBoxType = "1:0,2:1";

    const std::vector<std::string> modelRow = rowOf(model);
    const std::vector<std::string> folderRow = rowOf(folder);
    const std::vector<std::string> tableRow = rowOf(table);
    store(model);
    store(folder);
    store(table);

    auto loadedModel = load<M_EntityModelDAO>(model._ID);
    auto loadedFolder = load<M_FolderDAO>(folder._ID);
    auto loadedTable = load<M_EntityTableDAO>(table._ID);
    ASSERT_TRUE(loadedModel && loadedFolder && loadedTable);
    EXPECT_EQ(loadedModel->_ID, model._ID);
    EXPECT_EQ(loadedFolder->_ID, folder._ID);
    EXPECT_EQ(loadedTable->_ID, table._ID);
    EXPECT_EQ(rowOf(*loadedModel), modelRow);
    EXPECT_EQ(rowOf(*loadedFolder), folderRow);
    EXPECT_EQ(rowOf(*loadedTable), tableRow);
    EXPECT_TRUE(logged().empty());
}

// ---------------------------------------------------------- model finders --

TEST_F(Records, ModelFindersMatchAsTheirOperatorsSay)
{
    const int alpha = addModel("Alpha", 1, 1, 0);
    const int alpha2 = addModel("Alpha2", 1, 1, 0);
    const int quote = addModel("O'Brien", 2, 1, 2);
    const int abc = addModel("abc", 1, 2, 0);
    const int aUc = addModel("a_c", 1, 2, 2);
    const int alphaP2 = addModel("Alpha", 2, 2, 0);
    const int alphaV2 = addModel("Alpha", 2, 1, 0);

    using Find = std::function<ResultMsg(std::list<M_EntityModelDAO*>&)>;
    using M = M_EntityModelDAO;
    struct Case {
        const char* what;
        Find find;
        IDs expected;
    };
    const Case cases[] = {
        {"all, every version", [](auto& l) { return M::FindAll(l); },
         {alpha, alpha2, quote, abc, aUc, alphaP2, alphaV2}},
        {"name is the whole text", [](auto& l) { return M::FindByName("Alpha", l); },
         {alpha, alphaP2, alphaV2}},
        {"name is case-sensitive", [](auto& l) { return M::FindByName("alpha", l); }, {}},
        {"name with a quote", [](auto& l) { return M::FindByName("O'Brien", l); }, {quote}},
        {"like keeps _ as a wildcard", [](auto& l) { return M::FindByName("a_c", l); },
         {abc, aUc}},
        {"project", [](auto& l) { return M::FindByRProjectID(2, l); }, {abc, aUc, alphaP2}},
        {"type", [](auto& l) { return M::FindByType(2, l); }, {quote, aUc}},
        {"project and name", [](auto& l) { return M::FindByRProjectIDAndName(1, "Alpha", l); },
         {alpha, alphaV2}},
        {"project and name compare for equality",
         [](auto& l) { return M::FindByRProjectIDAndName(2, "a_c", l); }, {aUc}},
        {"project, name and version",
         [](auto& l) { return M::FindByRProjectIDAndNameAndVersion(1, "Alpha", 2, l); },
         {alphaV2}},
        {"no such version",
         [](auto& l) { return M::FindByRProjectIDAndNameAndVersion(1, "Alpha", 3, l); }, {}},
        {"unknown project", [](auto& l) { return M::FindByRProjectID(99, l); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::list<M_EntityModelDAO*> found;
        found.push_back(nullptr);  // the caller's entries stay in front
        const ResultMsg r = c.find(found);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        IDs expected = {0};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(takeIDs(found), expected);
    }
}

TEST_F(Records, FindByNameMaxVersionHandsOutTheFirstOfTheHighest)
{
    addModel("M", 1, 1);
    const int m3first = addModel("M", 3, 2);
    addModel("M", 2, 1);
    addModel("M", 3, 1);
    const int oneFirst = addModel("One", 1, 1);
    addModel("One", 1, 2);
    addModel("Zero", 0, 1);

    struct Case {
        const char* name;
        int expected;  // 0: none
    };
    const Case cases[] = {{"M", m3first}, {"One", oneFirst}, {"Zero", 0}, {"None", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M_EntityModelDAO* p = new M_EntityModelDAO();  // the call deletes what p held
        const ResultMsg r = M_EntityModelDAO::FindByNameMaxVersion(c.name, p);
        std::unique_ptr<M_EntityModelDAO> owned(p);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        if (c.expected == 0) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->_ID, c.expected);
        EXPECT_EQ(rowOf(*p), rowOf(*load<M_EntityModelDAO>(c.expected)));
    }

    // A failed search still empties the pointer and returns the failure.
    sql("ALTER TABLE T_M_EntityModel RENAME TO T_M_EntityModel_gone");
    M_EntityModelDAO* p = new M_EntityModelDAO();
    const ResultMsg r = M_EntityModelDAO::FindByNameMaxVersion("M", p);
    EXPECT_NE(r.rCode, RUN_SUCCESS);
    EXPECT_EQ(p, nullptr);
}

TEST_F(Records, MaxVersionWithinTheModelsProjectAndName)
{
    M_EntityModelDAO fresh;
    fresh._rProjectID = 1;
    fresh._name = "N_";
    EXPECT_EQ(fresh.getMaxVersionWithinSaveName(), 0);

    const int v1 = addModel("N_", 1, 1);
    addModel("N_", 2, 1);
    addModel("N_", 5, 2);  // another project
    addModel("NX", 9, 1);  // the name compares for equality: "_" is no wildcard
    EXPECT_EQ(fresh.getMaxVersionWithinSaveName(), 2);
    EXPECT_EQ(load<M_EntityModelDAO>(v1)->getMaxVersionWithinSaveName(), 2);

    sql("ALTER TABLE T_M_EntityModel RENAME TO T_M_EntityModel_gone");
    EXPECT_EQ(fresh.getMaxVersionWithinSaveName(), 0);
}

TEST_F(Records, ModelProjectRootFoldersAndTempFolder)
{
    M_ProjectDAO project;
    project._name = "P";
    ASSERT_EQ(project.save(0).rCode, RUN_SUCCESS);
    const int m = addModel("M", 1, project._ID);
    const int lost = addModel("Lost", 1, project._ID + 100);
    const int other = addModel("Other", 1, project._ID);

    auto model = load<M_EntityModelDAO>(m);
    M_ProjectDAO* owner = nullptr;
    EXPECT_EQ(model->getProjectOwner(owner).rCode, RUN_SUCCESS);
    std::unique_ptr<M_ProjectDAO> ownedOwner(owner);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->_ID, project._ID);

    M_ProjectDAO sentinel;
    M_ProjectDAO* none = &sentinel;
    EXPECT_EQ(load<M_EntityModelDAO>(lost)->getProjectOwner(none).rCode, RUN_SUCCESS);
    EXPECT_EQ(none, &sentinel);

    const int root0 = addFolder(m, 0);
    const int rootNeg = addFolder(m, -1);
    addFolder(m, root0);  // a sub-folder
    addFolder(other, 0);
    std::list<M_FolderDAO*> roots;
    EXPECT_EQ(model->getRootM_FolderDAOList(roots).rCode, RUN_SUCCESS);
    EXPECT_EQ(takeIDs(roots), (IDs{root0, rootNeg}));

    M_FolderDAO folderSentinel;
    M_FolderDAO* temp = &folderSentinel;
    EXPECT_EQ(model->getTempFolder(temp).rCode, RUN_SUCCESS);
    EXPECT_EQ(temp, &folderSentinel) << "no temporary folder yet";

    const int tempFirst = addFolder(m, 0, "TempFolder", FOLDER_TYPE_TEMP);
    addFolder(m, 0, "TempFolder", FOLDER_TYPE_TEMP);
    addFolder(other, 0, "TempFolder", FOLDER_TYPE_TEMP);
    EXPECT_EQ(model->getTempFolder(temp).rCode, RUN_SUCCESS);
    std::unique_ptr<M_FolderDAO> ownedTemp(temp);
    ASSERT_NE(temp, &folderSentinel);
    EXPECT_EQ(temp->_ID, tempFirst);
}

// --------------------------------------------------------- version window --

TEST(VersionWindow, HoldsFromTheAddVersionUpToButNotIncludingTheDelVersion)
{
    struct Case {
        int add, del, version;
        bool inside;
    };
    const Case cases[] = {
        {1, 3, 0, false}, {1, 3, 1, true},  {1, 3, 2, true},  {1, 3, 3, false},
        {2, 2, 2, false}, {1, 999999, 999998, true}, {-5, 0, -1, true}, {3, 1, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isInVersionWindow(c.add, c.del, c.version), c.inside)
            << c.add << " <= " << c.version << " < " << c.del;
    }
}

TEST_F(Records, TableListKeepsTheWindowAndDeletesRowsOutsideIt)
{
    const int v1 = addModel("M", 1);
    const int v2 = addModel("M", 2);
    const int v3 = addModel("M", 3);
    const int t = addTable("T", 1, 3);
    const int u = addTable("U", 2);
    relate(v1, t);
    relate(v2, t);
    const int tInV3 = relate(v3, t);
    const int uInV1 = relate(v1, u);
    relate(v2, u);

    struct Pass {
        int model;
        IDs tables;
    };
    const Pass passes[] = {{v1, {t}}, {v2, {t, u}}, {v3, {}}};
    for (int round = 0; round < 2; ++round) {
        for (const Pass& p : passes) {
            SCOPED_TRACE("round " + std::to_string(round) + ", model " + std::to_string(p.model));
            std::list<M_EntityTableDAO*> tables;
            const ResultMsg r = load<M_EntityModelDAO>(p.model)->getEntityTableList(tables);
            EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
            EXPECT_EQ(takeIDs(tables), p.tables);
        }
    }
    // Each row outside its window was deleted and announced once.
    EXPECT_FALSE(rowExists("T_M_R_ModelTable", uInV1));
    EXPECT_FALSE(rowExists("T_M_R_ModelTable", tInV3));
    EXPECT_EQ(count("T_M_R_ModelTable"), 3);
    EXPECT_EQ(logged(),
              (std::vector<std::string>{cleanedOutsideWindow(uInV1), cleanedOutsideWindow(tInV3)}));
}

TEST_F(Records, DanglingModelTableRowIsDeletedAndLoggedOnce)
{
    const int m = addModel("M", 1);
    const int t = addTable("T");
    const int u = addTable("U");
    relate(m, t);
    const int gone = relate(m, kNoTable);
    relate(m, u);
    const int otherModel = relate(m + 100, kNoTable);  // not this model's

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::list<M_EntityTableDAO*> tables;
        tables.push_back(nullptr);
        const ResultMsg r = load<M_EntityModelDAO>(m)->getEntityTableList(tables);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_EQ(takeIDs(tables), (IDs{0, t, u}));
    }
    EXPECT_FALSE(rowExists("T_M_R_ModelTable", gone));
    EXPECT_TRUE(rowExists("T_M_R_ModelTable", otherModel));
    EXPECT_EQ(logged(), std::vector<std::string>{cleanedDangling(gone)});
}

TEST_F(Records, FailedDeletionOfARelationRowIsReturnedAndTheWalkGoesOn)
{
    const int m = addModel("M", 2);
    const int gone = relate(m, kNoTable);
    const int t = addTable("T", 1);
    const int late = addTable("Late", 3);
    relate(m, t);
    const int lateRow = relate(m, late);
    sql("CREATE TRIGGER keep_relations BEFORE DELETE ON T_M_R_ModelTable "
        "BEGIN SELECT RAISE(ABORT, 'relations are kept'); END;");

    std::list<M_EntityTableDAO*> tables;
    const ResultMsg r = load<M_EntityModelDAO>(m)->getEntityTableList(tables);
    EXPECT_NE(r.rCode, RUN_SUCCESS);
    EXPECT_TRUE(contains(r.rMsg, "relations are kept")) << r.rMsg;
    EXPECT_EQ(takeIDs(tables), IDs{t});
    EXPECT_TRUE(rowExists("T_M_R_ModelTable", gone));
    EXPECT_TRUE(rowExists("T_M_R_ModelTable", lateRow));
    EXPECT_EQ(logged(), (std::vector<std::string>{cleanedDangling(gone),
                                                  cleanedOutsideWindow(lateRow)}));
}

// The walkers delete a relation row only when the lookup of its table said
// that there is none. When a read fails, the walk returns the failure and no
// row goes.
TEST_F(Records, AFailedReadDeletesNoRelationRow)
{
    const int m = addModel("M", 1);
    const int f = addFolder(m, 0);
    const int t = addTable("T");
    addColumn(t, 1, 999999);
    relate(m, t);
    relate(m, kNoTable);
    file(f, t);
    file(f, kNoTable);

    using Walk = std::function<ResultMsg()>;
    const Walk modelTables = [this, m]() {
        std::list<M_EntityTableDAO*> l;
        ResultMsg r = load<M_EntityModelDAO>(m)->getEntityTableList(l);
        EXPECT_TRUE(l.empty());
        T_deletePtrList(l);
        return r;
    };
    const Walk modelColumns = [this, m]() {
        std::list<M_NormalColumnDAO*> l;
        ResultMsg r = load<M_EntityModelDAO>(m)->getNormalColumnList(l);
        EXPECT_TRUE(l.empty());
        T_deletePtrList(l);
        return r;
    };
    const Walk folderTables = [this, f]() {
        std::list<M_EntityTableDAO*> l;
        ResultMsg r = load<M_FolderDAO>(f)->getM_EntityTableDAOList(l);
        EXPECT_TRUE(l.empty());
        T_deletePtrList(l);
        return r;
    };
    struct Case {
        const char* what;
        const char* table;  // renamed for the call, so that reading it fails
        Walk walk;
    };
    const Case cases[] = {
        {"model tables: table lookup", "T_M_EntityTable", modelTables},
        {"model tables: relation lookup", "T_M_R_ModelTable", modelTables},
        {"model columns: table lookup", "T_M_EntityTable", modelColumns},
        {"model columns: column lookup", "T_M_NormalColumn", modelColumns},
        {"folder tables: table lookup", "T_M_EntityTable", folderTables},
        {"folder tables: relation lookup", "T_M_R_FolderTable", folderTables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(std::string("ALTER TABLE \"") + c.table + "\" RENAME TO \"" + c.table + "_gone\"");
        const ResultMsg r = c.walk();
        sql(std::string("ALTER TABLE \"") + c.table + "_gone\" RENAME TO \"" + c.table + "\"");
        EXPECT_NE(r.rCode, RUN_SUCCESS);
        EXPECT_FALSE(r.rMsg.empty());
        EXPECT_EQ(count("T_M_R_ModelTable"), 2);
        EXPECT_EQ(count("T_M_R_FolderTable"), 2);
    }
    EXPECT_TRUE(logged().empty());
}

TEST_F(Records, UnsavedOwnersFindNothingAndTouchNoRow)
{
    // Rows that point to the ID an unsaved object carries (-1).
    const int m = addModel("M", 1);
    relate(-1, kNoTable);
    file(-1, kNoTable);
    addFolder(-1, 0);
    addFolder(m, -1);
    addScene(m, SCENE_KIND_FOLDER, -1);
    addScene(m, SCENE_KIND_TABLE, -1);
    addColumn(-1, 0, 999999);
    M_FindByInterfaceDAO face;
    face._t_M_EntityTableID = -1;
    store(face);
    auto stored = load<M_EntityModelDAO>(m);

    M_EntityModelDAO model;
    model._version = 1;
    std::list<M_EntityTableDAO*> tables;
    std::list<M_NormalColumnDAO*> columns;
    std::list<M_FolderDAO*> folders;
    std::list<M_SceneInfoDAO*> scenes;
    std::list<M_EntityModelDAO*> models;
    std::list<M_FindByInterfaceDAO*> faces;
    M_FolderDAO* temp = nullptr;
    EXPECT_EQ(model.getEntityTableList(tables).rCode, RUN_SUCCESS);
    EXPECT_EQ(model.getNormalColumnList(columns).rCode, RUN_SUCCESS);
    EXPECT_EQ(model.getRootM_FolderDAOList(folders).rCode, RUN_SUCCESS);
    EXPECT_EQ(model.getTempFolder(temp).rCode, RUN_SUCCESS);

    M_FolderDAO folder;
    folder._t_M_EntityModelID = m;
    EXPECT_EQ(folder.getM_EntityTableDAOList(tables).rCode, RUN_SUCCESS);
    EXPECT_EQ(folder.getSubFolderDAOList(folders).rCode, RUN_SUCCESS);
    EXPECT_EQ(folder.getAllSubFolderDAOList(folders).rCode, RUN_SUCCESS);
    EXPECT_EQ(folder.getSceneInfoList(scenes).rCode, RUN_SUCCESS);
    EXPECT_FALSE(folder.isHaveEntityTable(kNoTable));

    M_EntityTableDAO table;
    EXPECT_EQ(table.getEntityModelOwners(models).rCode, RUN_SUCCESS);
    EXPECT_EQ(table.getNormalColumnDAOList(stored.get(), columns).rCode, RUN_SUCCESS);
    EXPECT_EQ(table.getSceneInfoList(stored.get(), scenes).rCode, RUN_SUCCESS);
    EXPECT_EQ(table.getFindByInterfaceDAOList(stored.get(), faces).rCode, RUN_SUCCESS);
    EXPECT_EQ(table.getFolderOwner(stored.get(), folders).rCode, RUN_SUCCESS);

    EXPECT_TRUE(tables.empty());
    EXPECT_TRUE(columns.empty());
    EXPECT_TRUE(folders.empty());
    EXPECT_TRUE(scenes.empty());
    EXPECT_TRUE(models.empty());
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(temp, nullptr);
    EXPECT_EQ(count("T_M_R_ModelTable"), 1);
    EXPECT_EQ(count("T_M_R_FolderTable"), 1);
    EXPECT_TRUE(logged().empty());
}

TEST_F(Records, ColumnListOfAModelVersionGoesTableByTable)
{
    const int v1 = addModel("M", 1);
    const int v2 = addModel("M", 2);
    const int t = addTable("T", 1);
    const int u = addTable("U", 2);
    const int always = addColumn(t, 1, 999999);
    const int onlyV1 = addColumn(t, 1, 2);
    const int fromV2 = addColumn(t, 2, 999999);
    const int uV2 = addColumn(u, 2, 3);
    addColumn(u, 3, 999999);
    relate(v1, t);
    relate(v2, u);
    const int gone = relate(v2, kNoTable);
    relate(v2, t);

    struct Case {
        int model;
        IDs columns;
    };
    const Case cases[] = {{v1, {always, onlyV1}}, {v2, {uV2, always, fromV2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        std::list<M_NormalColumnDAO*> columns;
        const ResultMsg r = load<M_EntityModelDAO>(c.model)->getNormalColumnList(columns);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_EQ(takeIDs(columns), c.columns);
    }
    EXPECT_FALSE(rowExists("T_M_R_ModelTable", gone));
    EXPECT_TRUE(logged().empty()) << "the column list deletes without a log line";
}

// ---------------------------------------------------------------- folders --

TEST_F(Records, FolderFindersAndOneStepNavigation)
{
    const int m1 = addModel("M", 1);
    const int m2 = addModel("M", 2);
    const int root0 = addFolder(m1, 0);
    const int rootNeg = addFolder(m1, -1);
    const int child = addFolder(m1, root0);
    const int temp = addFolder(m1, 0, "TempFolder", FOLDER_TYPE_TEMP);
    const int other = addFolder(m2, 0);

    using Find = std::function<ResultMsg(std::list<M_FolderDAO*>&)>;
    using F = M_FolderDAO;
    struct Case {
        const char* what;
        Find find;
        IDs expected;
    };
    const Case cases[] = {
        {"all", [](auto& l) { return F::FindAll(l); }, {root0, rootNeg, child, temp, other}},
        {"model", [&](auto& l) { return F::FindByEntityModelID(m1, l); },
         {root0, rootNeg, child, temp}},
        {"model and type", [&](auto& l) { return F::FindByEntityModelIDAndFolderType(m1, 2, l); },
         {temp}},
        {"type of another model",
         [&](auto& l) { return F::FindByEntityModelIDAndFolderType(m2, 2, l); }, {}},
        {"parent", [&](auto& l) { return F::FindByParentFolderID(root0, l); }, {child}},
        {"roots: parent 0 or less", [&](auto& l) { return F::FindRootFolderByEntityModelID(m1, l); },
         {root0, rootNeg, temp}},
        {"unknown model", [](auto& l) { return F::FindByEntityModelID(kNoTable, l); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::list<M_FolderDAO*> found;
        const ResultMsg r = c.find(found);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_EQ(takeIDs(found), c.expected);
    }

    auto childFolder = load<M_FolderDAO>(child);
    M_FolderDAO* parent = nullptr;
    EXPECT_EQ(childFolder->getParentFolder(parent).rCode, RUN_SUCCESS);
    std::unique_ptr<M_FolderDAO> ownedParent(parent);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->_ID, root0);
    M_EntityModelDAO* owner = nullptr;
    EXPECT_EQ(childFolder->getEntityModelOwner(owner).rCode, RUN_SUCCESS);
    std::unique_ptr<M_EntityModelDAO> ownedOwner(owner);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->_ID, m1);

    M_FolderDAO folderSentinel;
    M_FolderDAO* none = &folderSentinel;
    EXPECT_EQ(load<M_FolderDAO>(rootNeg)->getParentFolder(none).rCode, RUN_SUCCESS);
    EXPECT_EQ(none, &folderSentinel);
    M_EntityModelDAO modelSentinel;
    M_EntityModelDAO* noModel = &modelSentinel;
    M_FolderDAO orphan;
    orphan._t_M_EntityModelID = kNoTable;
    EXPECT_EQ(orphan.getEntityModelOwner(noModel).rCode, RUN_SUCCESS);
    EXPECT_EQ(noModel, &modelSentinel);

    std::list<M_FolderDAO*> subs;
    EXPECT_EQ(load<M_FolderDAO>(root0)->getSubFolderDAOList(subs).rCode, RUN_SUCCESS);
    EXPECT_EQ(takeIDs(subs), IDs{child});

    const int underFolder = addScene(m1, SCENE_KIND_FOLDER, root0);
    addScene(m1, SCENE_KIND_TABLE, root0);  // a table of the same ID
    const int otherModel = addScene(m2, SCENE_KIND_FOLDER, root0);
    std::list<M_SceneInfoDAO*> scenes;
    EXPECT_EQ(load<M_FolderDAO>(root0)->getSceneInfoList(scenes).rCode, RUN_SUCCESS);
    EXPECT_EQ(takeIDs(scenes), (IDs{underFolder, otherModel}));
}

TEST_F(Records, FolderTableListMarksTablesOfDictionaryModels)
{
    const int dictModel = addModel("D", 1, 1, ENTITY_MODEL_TYPE_DICTIONARY);
    const int plainModel = addModel("N", 1, 1, 0);
    const int inDictFolder = addTable("InDictFolder");
    const int ownedByDict = addTable("OwnedByDict");
    const int plain = addTable("Plain");
    relate(plainModel, inDictFolder);
    relate(dictModel, ownedByDict);
    relate(plainModel, plain);
    const int dictFolder = addFolder(dictModel, 0);
    const int plainFolder = addFolder(plainModel, 0);
    file(dictFolder, inDictFolder);
    const int gone = file(dictFolder, kNoTable);
    file(plainFolder, ownedByDict);
    file(plainFolder, plain);

    struct Case {
        int folder;
        IDs tables;
        std::vector<bool> dictionary;
    };
    const Case cases[] = {
        {dictFolder, {inDictFolder}, {true}},
        {plainFolder, {ownedByDict, plain}, {true, false}},  // as FindByID gave them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::list<M_EntityTableDAO*> tables;
        const ResultMsg r = load<M_FolderDAO>(c.folder)->getM_EntityTableDAOList(tables);
        EXPECT_EQ(r.rCode, RUN_SUCCESS);
        EXPECT_EQ(r.rMsg, "");
        std::vector<bool> dictionary;
        for (M_EntityTableDAO* t : tables) {
            dictionary.push_back(t->isBelongToDictionaryModel());
        }
        EXPECT_EQ(dictionary, c.dictionary);
        EXPECT_EQ(takeIDs(tables), c.tables);
    }
    EXPECT_FALSE(rowExists("T_M_R_FolderTable", gone));
    EXPECT_TRUE(logged().empty());

    // A folder whose model row is gone.
    M_FolderDAO orphan;
    orphan._t_M_EntityModelID = kNoTable;
    orphan._ID = dictFolder;
    std::list<M_EntityTableDAO*> tables;
    tables.push_back(nullptr);
    const ResultMsg r = orphan.getM_EntityTableDAOList(tables);
    EXPECT_EQ(r.rCode, RUN_FAIL);
    EXPECT_EQ(r.rMsg, "错误：找不到所属数据 模型信息");
    EXPECT_EQ(takeIDs(tables), IDs{0});
}

class FolderTree : public Records {
protected:
    // m:  A ─┬─ B ─┬─ D ── F        X ── Y
    //        │     └─ E
    //        └─ C ── G
    void SetUp() override
    {
        Records::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m = addModel("M", 1);
        a = addFolder(m, 0, "A");
        b = addFolder(m, a, "B");
        c = addFolder(m, a, "C");
        d = addFolder(m, b, "D");
        e = addFolder(m, b, "E");
        x = addFolder(m, 0, "X");
        f = addFolder(m, d, "F");
        g = addFolder(m, c, "G");
        y = addFolder(m, x, "Y");
    }

    IDs allBelow(int folder, ResultMsg* result = nullptr)
    {
        std::list<M_FolderDAO*> below;
        const ResultMsg r = load<M_FolderDAO>(folder)->getAllSubFolderDAOList(below);
        if (result != nullptr) {
            *result = r;
        } else {
            EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        }
        return takeIDs(below);
    }

    bool has(int folder, int table) { return load<M_FolderDAO>(folder)->isHaveEntityTable(table); }

    int m = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, x = 0, y = 0;
};

TEST_F(FolderTree, AllSubFoldersListEachFoldersChildrenBeforeTheirDescendants)
{
    EXPECT_EQ(allBelow(a), (IDs{b, c, d, e, f, g}));
    EXPECT_EQ(allBelow(b), (IDs{d, e, f}));
    EXPECT_EQ(allBelow(x), IDs{y});
    EXPECT_EQ(allBelow(f), IDs{});

    std::list<M_FolderDAO*> below;
    below.push_back(nullptr);
    EXPECT_EQ(load<M_FolderDAO>(d)->getAllSubFolderDAOList(below).rCode, RUN_SUCCESS);
    EXPECT_EQ(takeIDs(below), (IDs{0, f}));
}

TEST_F(FolderTree, IsHaveEntityTableLooksAtTheFolderAndBelowIt)
{
    const int inGrandchild = addTable("InF");
    const int inOtherBranch = addTable("InY");
    const int nowhere = addTable("Nowhere");
    const int inA = addTable("InA");
    const int twice = addTable("Twice");
    file(f, inGrandchild);
    file(y, inOtherBranch);
    file(a, inA);
    file(y, twice);
    file(d, twice);

    struct Case {
        const char* what;
        int folder;
        int table;
        bool expected;
    };
    const Case cases[] = {
        {"grandchild", a, inGrandchild, true},
        {"deeper from the middle", b, inGrandchild, true},
        {"another branch", a, inOtherBranch, false},
        {"filed nowhere", a, nowhere, false},
        {"in the folder itself", a, inA, true},
        {"not above the folder", b, inA, false},
        {"filed twice, once below", b, twice, true},
        {"sibling branch", c, inGrandchild, false},
        {"unknown table", a, kNoTable, false},
    };
    for (const Case& cs : cases) {
        EXPECT_EQ(has(cs.folder, cs.table), cs.expected) << cs.what;
    }
}

TEST_F(FolderTree, WalksStopAtACycleMadeInTheFile)
{
    const int inD = addTable("InD");
    const int inX = addTable("InX");
    file(d, inD);
    file(x, inX);
    // A moves below its own grandchild D: A → B → D → A.
    sql("UPDATE T_M_Folder SET T_M_FolderID = " + std::to_string(d) +
        " WHERE id = " + std::to_string(a));

    ResultMsg r;
    const IDs fromA = allBelow(a, &r);
    EXPECT_EQ(r.rCode, RUN_FAIL);
    EXPECT_TRUE(contains(r.rMsg, "getAllSubFolderDAOList")) << r.rMsg;
    EXPECT_EQ(fromA, (IDs{b, c, d, e})) << "what was reached before the cycle stays";
    EXPECT_TRUE(has(a, inD)) << "found among the folders reached";
    EXPECT_FALSE(has(b, inX));

    // A folder that is its own parent.
    sql("UPDATE T_M_Folder SET T_M_FolderID = id WHERE id = " + std::to_string(x));
    EXPECT_EQ(allBelow(x, &r), IDs{}) << "X is met first among its own sub-folders";
    EXPECT_EQ(r.rCode, RUN_FAIL);
    EXPECT_FALSE(has(x, inD));

    // Nothing can be stored below the cycle, and nothing was stored.
    const int folders = count("T_M_Folder");
    M_FolderDAO below;
    below._t_M_EntityModelID = m;
    below._t_M_FolderID = e;  // E lies under B, which lies in the cycle
    r = below.save(0);
    EXPECT_EQ(r.rCode, RUN_FAIL);
    EXPECT_LT(below._ID, 1);
    EXPECT_EQ(count("T_M_Folder"), folders);

    // Moving A back to the top mends the tree.
    auto folderA = load<M_FolderDAO>(a);
    folderA->_t_M_FolderID = 0;
    EXPECT_EQ(folderA->save(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(allBelow(a), (IDs{b, c, d, e, f, g}));
    EXPECT_EQ(below.save(0).rCode, RUN_SUCCESS);
}

TEST_F(FolderTree, AFolderCannotBecomeItsOwnAncestor)
{
    struct Case {
        const char* what;
        int folder;
        int parent;
        bool stored;
    };
    const Case cases[] = {
        {"itself", a, a, false},
        {"its child", a, b, false},
        {"its grandchild", a, f, false},
        {"below a child", b, f, false},
        {"another branch", b, y, true},  // B with D, E, F now below Y
        {"below the moved branch", x, d, false},
        {"its old parent's sibling, now above", a, d, true},
        {"to the top", a, 0, true},
        {"to the top, negative", c, -1, true},
        {"a parent whose row is gone", g, kNoTable, true},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        auto folder = load<M_FolderDAO>(cs.folder);
        const std::string before = vtrtest::querySql(
            db, "SELECT T_M_FolderID FROM T_M_Folder WHERE id = " + std::to_string(cs.folder));
        folder->_t_M_FolderID = cs.parent;
        const ResultMsg r = folder->save(0);
        const std::string after = vtrtest::querySql(
            db, "SELECT T_M_FolderID FROM T_M_Folder WHERE id = " + std::to_string(cs.folder));
        if (cs.stored) {
            EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
            EXPECT_EQ(after, std::to_string(cs.parent));
        } else {
            EXPECT_EQ(r.rCode, RUN_FAIL);
            EXPECT_TRUE(contains(r.rMsg, "M_FolderDAO::save()")) << r.rMsg;
            EXPECT_EQ(after, before);
        }
    }

    // A new folder may go anywhere in a sound tree.
    M_FolderDAO fresh;
    fresh._t_M_EntityModelID = m;
    fresh._t_M_FolderID = f;
    EXPECT_EQ(fresh.save(0).rCode, RUN_SUCCESS);
}

// ----------------------------------------------------------------- tables --

TEST_F(Records, TableFindByIDMarksTablesOfDictionaryModels)
{
    const int v3 = addModel("A", 3, 1, 0);
    const int v5dict = addModel("A", 5, 1, ENTITY_MODEL_TYPE_DICTIONARY);
    const int v5 = addModel("B", 5, 1, 0);
    const int v0dict = addModel("C", 0, 1, ENTITY_MODEL_TYPE_DICTIONARY);

    const int firstFiveIsDict = addTable("T1");
    relate(v3, firstFiveIsDict);
    relate(v5dict, firstFiveIsDict);
    relate(v5, firstFiveIsDict);
    const int firstFiveIsPlain = addTable("T2");
    relate(v5, firstFiveIsPlain);
    relate(v5dict, firstFiveIsPlain);
    const int noOwner = addTable("T3");
    const int onlyVersion0 = addTable("T4");
    relate(v0dict, onlyVersion0);
    const int ownerGone = addTable("T5");
    relate(kNoTable, ownerGone);
    relate(v5dict, ownerGone);

    struct Case {
        const char* what;
        int table;
        int maxOwner;  // 0: none
        bool dictionary;
        IDs owners;
    };
    const Case cases[] = {
        {"first of the highest is a dictionary", firstFiveIsDict, v5dict, true,
         {v3, v5dict, v5}},
        {"first of the highest is plain", firstFiveIsPlain, v5, false, {v5, v5dict}},
        {"no owner", noOwner, 0, false, {}},
        {"version 0 is never taken", onlyVersion0, 0, false, {v0dict}},
        {"a missing owner is passed over", ownerGone, v5dict, true, {v5dict}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = load<M_EntityTableDAO>(c.table);
        EXPECT_EQ(table->isBelongToDictionaryModel(), c.dictionary);

        std::list<M_EntityModelDAO*> owners;
        table->getEntityModelOwners(owners);
        EXPECT_EQ(takeIDs(owners), c.owners);

        M_EntityModelDAO held;
        M_EntityModelDAO* max = &held;
        const ResultMsg r = table->getMaxVersionEntityModelOwner(max);
        std::unique_ptr<M_EntityModelDAO> owned(max != &held ? max : nullptr);
        EXPECT_EQ(r.rCode, RUN_SUCCESS);
        EXPECT_EQ(r.rMsg, "");
        EXPECT_EQ(max != nullptr ? max->_ID : 0, c.maxOwner);
    }

    std::list<M_EntityTableDAO*> all;
    ASSERT_EQ(M_EntityTableDAO::FindAll(all).rCode, RUN_SUCCESS);
    for (M_EntityTableDAO* t : all) {
        EXPECT_FALSE(t->isBelongToDictionaryModel()) << t->_name;
    }
    EXPECT_EQ(takeIDs(all).size(), 5u);

    M_EntityTableDAO sentinel;
    M_EntityTableDAO* none = &sentinel;
    EXPECT_EQ(M_EntityTableDAO::FindByID(kNoTable, none).rCode, RUN_SUCCESS);
    EXPECT_EQ(none, &sentinel);
}

TEST_F(Records, FolderOwnersAreTheModelsFoldersHoldingTheTable)
{
    const int m = addModel("M", 1);
    const int m2 = addModel("M", 2);
    const int f1 = addFolder(m, 0);
    const int f2 = addFolder(m, 0);
    const int f3 = addFolder(m, f1);
    const int g = addFolder(m2, 0);
    const int t = addTable("T");
    file(f3, t);
    file(f2, t);
    file(f2, t);  // filed twice
    file(g, t);
    file(f1, addTable("Other"));

    auto table = load<M_EntityTableDAO>(t);
    struct Case {
        int model;
        IDs folders;
    };
    for (const Case& c : {Case{m, {f2, f3}}, Case{m2, {g}}}) {
        std::list<M_FolderDAO*> folders;
        EXPECT_EQ(table->getFolderOwner(load<M_EntityModelDAO>(c.model).get(), folders).rCode,
                  RUN_SUCCESS);
        EXPECT_EQ(takeIDs(folders), c.folders);
    }

    M_EntityModelDAO unsaved;
    unsaved._ID = 0;
    struct Bad {
        M_EntityModelDAO* model;
        const char* message;
    };
    for (const Bad& bad : {Bad{nullptr, "ERROR:所属数据模型, 指针不能为NULL。"},
                           Bad{&unsaved, "ERROR:所属数据模型,  _ID不能小于等于0。"}}) {
        std::list<M_FolderDAO*> folders;
        folders.push_back(nullptr);
        const ResultMsg r = table->getFolderOwner(bad.model, folders);
        EXPECT_EQ(r.rCode, RUN_FAIL);
        EXPECT_EQ(r.rMsg, bad.message);
        EXPECT_EQ(takeIDs(folders), IDs{0});
    }
}

TEST_F(Records, TableColumnsFollowTheModelVersion)
{
    const int t = addTable("T");
    const int c = addColumn(t, 2, 4);
    const int always = addColumn(t, 1, 999999);
    addColumn(t + 1, 1, 999999);  // another table's
    auto table = load<M_EntityTableDAO>(t);
    struct Case {
        int version;
        IDs columns;
    };
    const Case cases[] = {{1, {always}}, {2, {c, always}}, {3, {c, always}}, {4, {always}}};
    for (const Case& cs : cases) {
        M_EntityModelDAO model;
        model._version = cs.version;
        std::list<M_NormalColumnDAO*> columns;
        EXPECT_EQ(table->getNormalColumnDAOList(&model, columns).rCode, RUN_SUCCESS);
        EXPECT_EQ(takeIDs(columns), cs.columns) << "version " << cs.version;
    }

    std::list<M_NormalColumnDAO*> columns;
    const ResultMsg r = table->getNormalColumnDAOList(nullptr, columns);
    EXPECT_EQ(r.rCode, RUN_FAIL);
    EXPECT_EQ(r.rMsg, "所属数据模型指针，不能为NULL。");
    EXPECT_TRUE(columns.empty());
}

TEST_F(Records, InterfacesAreKeptOnlyWhenTheVersionHasEveryColumnTheyName)
{
    const int t = addTable("T");
    const std::string a = std::to_string(addColumn(t, 1, 999999));
    const std::string b = std::to_string(addColumn(t, 2, 999999));
    const std::string gone = std::to_string(addColumn(t, 1, 2));
    const std::string foreign = std::to_string(addColumn(addTable("U"), 1, 999999));
    M_EntityModelDAO model;
    model._ID = addModel("M", 2);
    model._version = 2;

    struct Case {
        std::string para;
        std::string sort;
        bool kept;
    };
    const Case findCases[] = {
        {a + ",=,and#" + b + ",like", "", true},
        {a + ",=#" + gone + ",=", "", false},
        {"", "", false},
        {"#", "", false},
        {a, "", true},  // a condition without operator
        {"#" + a + ",=#", b + "," + a, true},
        {a + ",=", a + "," + gone, false},
        {a + ",=", ",", true},
        {"x,=", "", false},
        {foreign + ",=", "", false},
        {a + ",=#,=", "", false},  // a condition without its column
    };
    for (size_t i = 0; i < std::size(findCases); ++i) {
        M_FindByInterfaceDAO face;
        face._name = std::to_string(i);
        face._t_M_EntityTableID = t;
        face._paraList = findCases[i].para;
        face._sortAttributeList = findCases[i].sort;
        store(face);
    }
    const Case delCases[] = {
        {a + ",=#" + b + ",=", "", true}, {gone + ",=", "", false}, {"", "", false}};
    for (size_t i = 0; i < std::size(delCases); ++i) {
        M_DelByInterfaceDAO face;
        face._name = std::to_string(i);
        face._t_M_EntityTableID = t;
        face._paraList = delCases[i].para;
        store(face);
    }
    M_FindByInterfaceDAO otherTables;
    otherTables._t_M_EntityTableID = t + 1;
    otherTables._paraList = a;
    store(otherTables);

    auto table = load<M_EntityTableDAO>(t);
    auto names = [](auto& list) {
        std::vector<std::string> out;
        for (const auto* p : list) {
            out.push_back(p->_name);
        }
        T_deletePtrList(list);
        list.clear();
        return out;
    };

    // The caller's own entries are checked as well: usable ones stay first.
    std::list<M_FindByInterfaceDAO*> finds;
    finds.push_back(new M_FindByInterfaceDAO());
    finds.back()->_name = "held";
    finds.back()->_paraList = b;
    finds.push_back(nullptr);
    finds.push_back(new M_FindByInterfaceDAO());
    finds.back()->_name = "held, unusable";
    ResultMsg r = table->getFindByInterfaceDAOList(&model, finds);
    EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
    std::vector<std::string> expected = {"held"};
    for (size_t i = 0; i < std::size(findCases); ++i) {
        if (findCases[i].kept) {
            expected.push_back(std::to_string(i));
        }
    }
    EXPECT_EQ(names(finds), expected);

    std::list<M_DelByInterfaceDAO*> dels;
    r = table->getDelByInterfaceDAOList(&model, dels);
    EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
    EXPECT_EQ(names(dels), std::vector<std::string>{"0"});

    // A null model or a failed read leaves the caller's list as it was.
    struct Failure {
        const char* what;
        M_EntityModelDAO* model;
        const char* renamed;  // null: nothing renamed
        const char* message;  // the start of rMsg
    };
    const Failure failures[] = {
        {"null model", nullptr, nullptr, "所属数据模型指针，不能为NULL。"},
        {"interfaces unreadable", &model, "T_M_FindByInterface_2",
         "ERROR:M_FindByInterfaceDAO::FindByT_M_EntityTableID()失败："},
        {"columns unreadable", &model, "T_M_NormalColumn", ""},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        if (f.renamed != nullptr) {
            sql(std::string("ALTER TABLE \"") + f.renamed + "\" RENAME TO \"x_gone\"");
        }
        finds.push_back(new M_FindByInterfaceDAO());
        finds.back()->_name = "held, unusable";
        r = table->getFindByInterfaceDAOList(f.model, finds);
        if (f.renamed != nullptr) {
            sql(std::string("ALTER TABLE \"x_gone\" RENAME TO \"") + f.renamed + "\"");
        }
        EXPECT_EQ(r.rCode, RUN_FAIL);
        EXPECT_EQ(r.rMsg.compare(0, std::string(f.message).size(), f.message), 0) << r.rMsg;
        EXPECT_EQ(names(finds), std::vector<std::string>{"held, unusable"});
    }
    dels.push_back(new M_DelByInterfaceDAO());
    r = table->getDelByInterfaceDAOList(nullptr, dels);
    EXPECT_EQ(r.rCode, RUN_FAIL);
    EXPECT_EQ(names(dels).size(), 1u);
    EXPECT_EQ(count("T_M_FindByInterface_2"), static_cast<int>(std::size(findCases)) + 1);
}

TEST_F(Records, TableSceneInfoIsThatOfTheModelUnderTheTable)
{
    const int m1 = addModel("M", 1);
    const int m2 = addModel("M", 2);
    const int t = addTable("T");
    const int mine = addScene(m1, SCENE_KIND_TABLE, t);
    addScene(m2, SCENE_KIND_TABLE, t);
    addScene(m1, SCENE_KIND_FOLDER, t);  // a folder of the same ID
    auto table = load<M_EntityTableDAO>(t);

    std::list<M_SceneInfoDAO*> scenes;
    EXPECT_EQ(table->getSceneInfoList(load<M_EntityModelDAO>(m1).get(), scenes).rCode,
              RUN_SUCCESS);
    EXPECT_EQ(takeIDs(scenes), IDs{mine});

    const ResultMsg r = table->getSceneInfoList(nullptr, scenes);
    EXPECT_EQ(r.rCode, RUN_FAIL);
    EXPECT_FALSE(r.rMsg.empty());
    EXPECT_TRUE(scenes.empty());
}
