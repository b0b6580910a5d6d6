// Cost of copying an entity model and of upgrading it to its next version
// through M_EntityModelDAO, against raw SQLite.
//
//   model_copy_bench [runs]
//
// For N = 10, 40 and 160 tables a fresh configuration database is built
// through the library for every run: a project "BenchProject" with one model
// "Bench" (version 1) whose root folder "Main" holds the sub-folder "Sub";
// the N tables, each of five columns (string, int, double, string, int) and
// one find-by interface naming three of them, are filed in turn in "Main"
// and in "Sub". The scene of the model places "Sub" in "Main" and every
// table in its folder (N + 1 rows). Two members are measured, one after the
// other on the same fixture:
//
//   copyTo             "Bench" into the new model "BenchCopy" of the same
//                      project: its folder tree (with the temporary folder),
//                      N new tables with their columns and interfaces,
//                      their model-table and folder-table relations and the
//                      scene, every key rewritten;
//   upgradeNewVersion  "Bench" version 1 locked and version 2 stored, its
//                      folder tree re-created, the same N table rows filed
//                      in it (folder-table and model-table relations) and
//                      the scene copied.
//
// The baseline does the same work on a file copy of the very same fixture
// with prepared SQLite statements and bound parameters, on a connection
// opened like the platform layer's (WAL, synchronous=NORMAL, every
// statement in autocommit, so every write commits on its own):
//
//   copy     the model row and the names of the project's models read, the
//            new model row written; then folder by folder down the tree the
//            folder-table relations and the tables they name, each table's
//            columns and interfaces, written one INSERT a row under new keys
//            (new model row, folders, tables, model-table and folder-table
//            relations, columns, interfaces with their column lists
//            rewritten); last the scene rows of the model, their folder and
//            table keys rewritten;
//   upgrade  the model row read, the version locked (one UPDATE), the next
//            version number read, the new model row written, the folders
//            re-created down the tree with a folder-table and a model-table
//            relation for every table filed in them, the scene rows copied
//            with their folder keys rewritten.
//
// What the library does beyond that is its own cost and stays out of the
// baseline: the temporary folder that storing a model makes and the copy
// deletes again, the repeated lookups of owners and relations, the second
// store of an upgraded model row for its display name, the project's update
// time stamped after every stored row.
//
// Each side, operation and size is measured `runs` times (default 5), on a
// fresh fixture each time, the three sizes taking turns within a run, and
// the best run counts. Only ratios are printed: library over baseline for
// each operation and size, and the growth of each side from N to 4N (10->40,
// 40->160), which is about 4 for linear work. A library growth above 4.4
// fails the run.
//
// Exit codes: 0 fine, 1 library growth above the limit, 2 the fixture or a
// result is not as expected (a readable line says what), 64 bad arguments.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "DAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_SceneInfoDAO.h"

using namespace VantorSpace;
using namespace vtrbench;
using namespace vtrbench::catalog;

namespace {

const char* const kProgram = "model_copy_bench";
const std::vector<int> kSizes = {10, 40, 160};
const int kColumnsPerTable = kInterfaceTableColumns;
const double kMaxLibraryGrowth = 4.4;
const int kDefaultRuns = 5;
const int kMaxRuns = 20;
const char* const kProjectName = "BenchProject";
const char* const kModelName = "Bench";
const char* const kCopyName = "BenchCopy";
/// "Main", "Sub" and the temporary folder that storing a model makes.
const int kFoldersPerModel = 3;

// --------------------------------------------------------------- catalog --

// The scene rows, which only a model copy takes; the other kinds are the
// shared ones.
const Kind kScene = {"T_M_SceneInfo_2",
                     {"MDataObjectId_2", "MSceneType_2", "MParentID_2", "MParentType_2", "MX_2",
                      "MY_2", "MEntityModelID_2", "MHeight_3", "MWidth_3"}};

/// The catalog tables that a copy or an upgrade writes, for the row counts
/// that compare the library's file with the baseline's.
const std::vector<std::string> kCountedTables = {
    "T_M_Project",      "T_M_EntityModel",   "T_M_Folder",        "T_M_EntityTable",
    "T_M_NormalColumn", "T_M_R_FolderTable", "T_M_R_ModelTable",  "T_M_SceneInfo_2",
    "T_M_FindByInterface_2", "T_M_DelByInterface_2"};

/// The slots of the scene's columns that the copies rewrite, beside those
/// of the shared kinds.
namespace at {
using namespace vtrbench::catalog::at;
const size_t sceneObject = slot(kScene, "MDataObjectId_2");
const size_t sceneObjectKind = slot(kScene, "MSceneType_2");
const size_t sceneParent = slot(kScene, "MParentID_2");
const size_t sceneParentKind = slot(kScene, "MParentType_2");
const size_t sceneModel = slot(kScene, "MEntityModelID_2");
}  // namespace at

// ------------------------------------------------------------- fixture --

/// Places the object of kind `kind` and key `id` in `folder` in the scene
/// of `model`.
void placeInFolder(M_FolderDAO& folder, M_EntityModelDAO& model, int kind, int id, int n)
{
    M_SceneInfoDAO scene;
    scene._entityModelID = model._ID;
    scene._dataObjectId = id;
    scene._sceneType = kind;
    scene._x = 40 * (n % 8);
    scene._y = 30 * (n / 8);
    scene._width = 120;
    scene._height = 80;
    check(folder.addSceneInfo(&scene, 0), "placing object " + std::to_string(id) + " in folder " +
                                              folder._name);
}

/// Builds a new configuration database at `dbPath` through the library and
/// makes it the current one: the project "BenchProject" (the current
/// project) with the model "Bench", whose root folder "Main" holds the
/// sub-folder "Sub"; `tables` tables of five columns and one find-by
/// interface each, filed in turn in "Main" and "Sub"; scene information
/// placing "Sub" in "Main" and every table in its folder. Returns the key
/// of the model.
int buildFixture(const std::string& dbPath, int tables)
{
    createConfigDB(dbPath);

    M_ProjectDAO project;
    storeProject(project, kProjectName);
    M_ProjectDAO::setCurrProjectID(project._ID);

    M_EntityModelDAO model;
    model._displayName = kModelName;
    addModel(project, model, kModelName, 1);

    M_FolderDAO main;
    addRootFolder(model, main);
    M_FolderDAO sub;
    sub._name = "Sub";
    check(main.addM_SubFolderDAO(&sub, 0), "adding the sub-folder");
    placeInFolder(main, model, SCENE_KIND_FOLDER, sub._ID, 0);

    for (int n = 0; n < tables; ++n) {
        M_FolderDAO& folder = n % 2 == 0 ? main : sub;
        const int table = fileTableWithInterface(folder, model, n);
        placeInFolder(folder, model, SCENE_KIND_TABLE, table, n + 1);
    }
    return model._ID;
}

/// The key of the model `name` of version `version` in the project; -1
/// when there is none, and a failure when there are several.
long long modelKey(Db& db, const std::string& name, int version, const std::string& what)
{
    const std::string where = " FROM \"T_M_EntityModel\" WHERE \"Name\" = ?1 AND \"Version\" = ?2 "
                              "AND \"RProjectID\" IN (SELECT \"id\" FROM \"T_M_Project\" "
                              "WHERE \"Name\" = ?3)";
    const std::vector<std::string> params = {name, std::to_string(version), kProjectName};
    const long long n = queryNumber(db, "SELECT count(*)" + where, params);
    if (n != 1) {
        throw BenchError(what + ": " + std::to_string(n) + " models " + name + " of version " +
                         std::to_string(version) + " in the project, expected 1");
    }
    return queryNumber(db, "SELECT \"id\"" + where, params);
}

/// The model row `modelID` holds, in its version, `tables` tables through
/// model-table relations, each filed in one of its three folders, with five
/// columns of the version each and one interface; its scene places
/// `tables` + 1 objects of the model in folders of the model.
void expectModelContents(Db& db, long long modelID, int tables, const std::string& what)
{
    const long long version =
        queryNumber(db, "SELECT \"Version\" FROM \"T_M_EntityModel\" WHERE \"id\" = ?", {modelID});
    const std::string ownTables = "(SELECT \"T_M_EntityTableID\" FROM \"T_M_R_ModelTable\" "
                                  "WHERE \"T_M_EntityModelID\" = ?1)";
    const std::string ownFolders =
        "(SELECT \"id\" FROM \"T_M_Folder\" WHERE \"T_M_EntityModelID\" = ?1)";
    const std::string inVersion = "\"AddVersion\" <= ?2 AND ?2 < \"DelVersion\"";
    const struct {
        const char* name;
        std::string sql;
        long long expected;
    } probes[] = {
        {"tables of its version",
         "SELECT count(*) FROM \"T_M_EntityTable\" WHERE \"id\" IN " + ownTables + " AND " +
             inVersion,
         tables},
        {"model-table relations",
         "SELECT count(*) FROM \"T_M_R_ModelTable\" WHERE \"T_M_EntityModelID\" = ?1", tables},
        {"tables filed in a folder of the model",
         "SELECT count(DISTINCT \"T_M_EntityTableID\") FROM \"T_M_R_FolderTable\" WHERE "
         "\"T_M_FolderID\" IN " + ownFolders + " AND \"T_M_EntityTableID\" IN " + ownTables,
         tables},
        {"folder-table relations",
         "SELECT count(*) FROM \"T_M_R_FolderTable\" WHERE \"T_M_FolderID\" IN " + ownFolders,
         tables},
        {"columns of its version",
         "SELECT count(*) FROM \"T_M_NormalColumn\" WHERE \"T_M_EntityTableID\" IN " +
             ownTables + " AND " + inVersion,
         static_cast<long long>(tables) * kColumnsPerTable},
        {"find-by interfaces",
         "SELECT count(*) FROM \"T_M_FindByInterface_2\" WHERE \"Mt_M_EntityTableID_2\" IN " +
             ownTables,
         tables},
        {"folders", "SELECT count(*) FROM \"T_M_Folder\" WHERE \"T_M_EntityModelID\" = ?1",
         kFoldersPerModel},
        {"sub-folders of its own folders",
         "SELECT count(*) FROM \"T_M_Folder\" WHERE \"T_M_EntityModelID\" = ?1 AND "
         "\"T_M_FolderID\" IN " + ownFolders,
         1},
        {"scene rows", "SELECT count(*) FROM \"T_M_SceneInfo_2\" WHERE \"MEntityModelID_2\" = ?1",
         tables + 1},
        {"scene rows placing its own objects in its own folders",
         "SELECT count(*) FROM \"T_M_SceneInfo_2\" WHERE \"MEntityModelID_2\" = ?1 AND "
         "\"MParentType_2\" = 1 AND \"MParentID_2\" IN " + ownFolders + " AND ("
         "(\"MSceneType_2\" = 1 AND \"MDataObjectId_2\" IN " + ownFolders + ") OR "
         "(\"MSceneType_2\" = 2 AND \"MDataObjectId_2\" IN " + ownTables + "))",
         tables + 1},
    };
    for (const auto& probe : probes) {
        const long long n = queryNumber(db, probe.sql, {modelID, version});
        if (n != probe.expected) {
            throw BenchError(what + ": the model holds " + std::to_string(n) + " " + probe.name +
                             ", expected " + std::to_string(probe.expected));
        }
    }
}

/// How many tables the model rows `a` and `b` share through model-table
/// relations.
long long sharedTables(Db& db, long long a, long long b)
{
    return queryNumber(db,
                       "SELECT count(*) FROM \"T_M_R_ModelTable\" WHERE \"T_M_EntityModelID\" = ?1 "
                       "AND \"T_M_EntityTableID\" IN (SELECT \"T_M_EntityTableID\" FROM "
                       "\"T_M_R_ModelTable\" WHERE \"T_M_EntityModelID\" = ?2)",
                       {a, b});
}

void expectTableCount(Db& db, long long expected, const std::string& what)
{
    const long long n = queryNumber(db, "SELECT count(*) FROM \"T_M_EntityTable\"");
    if (n != expected) {
        throw BenchError(what + ": " + std::to_string(n) + " tables in the database, expected " +
                         std::to_string(expected));
    }
}

/// Checks a configuration database as built, before anything runs on it.
void checkFixture(const std::string& dbPath, int modelID, int tables, const std::string& side)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    const std::string what = side + " fixture of " + std::to_string(tables) + " tables";
    if (modelKey(db, kModelName, 1, what) != modelID) {
        throw BenchError(what + ": the model Bench is not the one built");
    }
    expectModelContents(db, modelID, tables, what);
    expectInterfacesOwnColumns(db, what);
    expectTableCount(db, tables, what);
    if (queryNumber(db, "SELECT count(*) FROM \"T_M_EntityModel\"") != 1) {
        throw BenchError(what + ": models besides Bench");
    }
}

/// Checks a configuration database after the copy of the model.
void checkCopied(const std::string& dbPath, int modelID, int tables, const std::string& side)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    const std::string what = side + " copy of " + std::to_string(tables) + " tables";
    const long long copyID = modelKey(db, kCopyName, 1, what);
    expectModelContents(db, modelID, tables, what + " (the source)");
    expectModelContents(db, copyID, tables, what + " (the copy)");
    expectInterfacesOwnColumns(db, what);
    expectTableCount(db, 2LL * tables, what);
    const long long shared = sharedTables(db, modelID, copyID);
    if (shared != 0) {
        throw BenchError(what + ": the copy shares " + std::to_string(shared) +
                         " tables with its source");
    }
}

/// Checks a configuration database after the upgrade of the model.
void checkUpgraded(const std::string& dbPath, int modelID, int tables, const std::string& side)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    const std::string what = side + " upgrade of " + std::to_string(tables) + " tables";
    const long long nextID = modelKey(db, kModelName, 2, what);
    expectModelContents(db, modelID, tables, what + " (version 1)");
    expectModelContents(db, nextID, tables, what + " (version 2)");
    expectTableCount(db, 2LL * tables, what);
    const long long shared = sharedTables(db, modelID, nextID);
    if (shared != tables) {
        throw BenchError(what + ": version 2 shares " + std::to_string(shared) +
                         " tables with version 1, expected " + std::to_string(tables));
    }
    const long long locked = queryNumber(
        db, "SELECT \"IsVersionLocked\" FROM \"T_M_EntityModel\" WHERE \"id\" = ?", {modelID});
    const long long open = queryNumber(
        db, "SELECT \"IsVersionLocked\" FROM \"T_M_EntityModel\" WHERE \"id\" = ?", {nextID});
    if (locked != 1 || open != 0) {
        throw BenchError(what + ": version 1 is " + (locked == 1 ? "locked" : "open") +
                         " and version 2 " + (open == 1 ? "locked" : "open") +
                         ", expected locked and open");
    }
}

// ------------------------------------------------------------- baseline --

/// The copy and the upgrade of one model row as prepared statements on one
/// connection; the statements are prepared when the object is made, which
/// the measured run includes.
class BaselineModel {
public:
    explicit BaselineModel(Db& db)
        : _db(db),
          modelByID(db, selectSql(kModel, "\"id\" = ?")),
          modelNames(db, "SELECT \"Name\" FROM \"T_M_EntityModel\" WHERE \"RProjectID\" = ?"),
          versionsNamed(db,
                        "SELECT \"Version\", \"IsVersionLocked\" FROM \"T_M_EntityModel\" "
                        "WHERE \"RProjectID\" = ? AND \"Name\" = ? ORDER BY \"id\" ASC"),
          rootFolders(db, selectSql(kFolder, "\"T_M_EntityModelID\" = ? AND \"T_M_FolderID\" <= 0")),
          subFolders(db, selectSql(kFolder, "\"T_M_FolderID\" = ?")),
          relationsByFolder(db, selectSql(kFolderTable, "\"T_M_FolderID\" = ?")),
          tableByID(db, selectSql(kTable, "\"id\" = ?")),
          columnsByTable(db, selectSql(kColumn, "\"T_M_EntityTableID\" = ?")),
          findByByTable(db, selectSql(kFindBy, "\"Mt_M_EntityTableID_2\" = ?")),
          delByByTable(db, selectSql(kDelBy, "\"Mt_M_EntityTableID_2\" = ?")),
          sceneByModel(db, selectSql(kScene, "\"MEntityModelID_2\" = ?")),
          lockModel(db, "UPDATE \"T_M_EntityModel\" SET \"IsVersionLocked\" = 1 WHERE \"id\" = ?"),
          setFkTable(db, "UPDATE \"T_M_NormalColumn\" SET \"FkTableID\" = ? WHERE \"id\" = ?"),
          insertModel(db, insertSql(kModel)),
          insertFolder(db, insertSql(kFolder)),
          insertTable(db, insertSql(kTable)),
          insertModelTable(db, insertSql(kModelTable)),
          insertFolderTable(db, insertSql(kFolderTable)),
          insertColumn(db, insertSql(kColumn)),
          insertFindBy(db, insertSql(kFindBy)),
          insertDelBy(db, insertSql(kDelBy)),
          insertScene(db, insertSql(kScene))
    {
    }

    /// Copies model row `modelID` into the new model `name` of its project,
    /// version 1; returns the new key.
    long long copyModel(long long modelID, const std::string& name, const std::string& displayName)
    {
        Row model = readModel(modelID);
        _sourceVersion = number(model[at::modelVersion]);
        for (modelNames.withTexts({model[at::modelProject]}, 0); modelNames.row();) {
            if (modelNames.text(0) == name) {
                throw BenchError("baseline: the project has a model named " + name);
            }
        }
        _version = nextVersion(model[at::modelProject], name);
        model[at::modelName] = name;
        model[at::modelDisplayName] = displayName;
        model[at::modelIsDeleted] = "0";
        writeModel(model);

        for (Row& folder : readRows(rootFolders.with({modelID}))) {
            copyFolder(folder, nullptr, 0);
        }
        // References between the model's tables follow the copies.
        for (const auto& reference : _references) {
            auto table = _tableMap.find(reference.second);
            if (table != _tableMap.end()) {
                setFkTable.with({table->second, reference.first}).run();
            }
        }
        copyScene(modelID, true);
        return _newModel;
    }

    /// Locks model row `modelID` and stores its next version with the same
    /// tables; returns the new key.
    long long upgradeModel(long long modelID)
    {
        Row model = readModel(modelID);
        lockModel.with({modelID}).run();
        if (sqlite3_changes(_db.get()) != 1) {
            throw BenchError("baseline: locking model " + std::to_string(modelID) + " changed no row");
        }
        _version = nextVersion(model[at::modelProject], model[at::modelName]);
        model[at::modelDisplayName] += "_" + std::to_string(_version);
        writeModel(model);

        for (Row& folder : readRows(rootFolders.with({modelID}))) {
            upgradeFolder(folder, nullptr, 0);
        }
        copyScene(modelID, false);
        return _newModel;
    }

private:
    Row readModel(long long modelID)
    {
        std::vector<Row> rows = readRows(modelByID.with({modelID}));
        if (rows.size() != 1) {
            throw BenchError("baseline: model " + std::to_string(modelID) + " not found");
        }
        return rows.front();
    }

    /// The next version of the model `name` of `project`, refused while the
    /// highest one is open.
    long long nextVersion(const std::string& project, const std::string& name)
    {
        long long max = 0;
        bool locked = false;
        for (versionsNamed.withTexts({project, name}, 0); versionsNamed.row();) {
            const long long version = versionsNamed.integer(0);
            if (version > max) {
                max = version;
                locked = versionsNamed.integer(1) == 1;
            }
        }
        if (max > 0 && !locked) {
            throw BenchError("baseline: version " + std::to_string(max) + " of " + name +
                             " is open");
        }
        return max + 1;
    }

    long long insert(Statement& st, const Row& values)
    {
        st.withTexts(values, 1).run();
        return sqlite3_last_insert_rowid(_db.get());
    }

    /// Writes `model` as the new model row of version `_version`: neither
    /// released nor locked, made now, the source's making time as its update
    /// time.
    void writeModel(Row& model)
    {
        model[at::modelIsReleased] = "0";
        model[at::modelLocked] = "0";
        model[at::modelUpdateTime] = model[at::modelCreateTime];
        model[at::modelCreateTime] = localTime("%Y-%m-%d %H:%M:%S");  // as the stores stamp it
        model[at::modelVersion] = std::to_string(_version);
        _newModel = insert(insertModel, model);
    }

    /// The tables filed in folder `folderID`, through its folder-table
    /// relations, as rows.
    std::vector<Row> filedTables(long long folderID)
    {
        std::vector<Row> tables;
        for (const Row& relation : readRows(relationsByFolder.with({folderID}))) {
            for (Row& table : readRows(tableByID.with({number(relation[at::folderTableTable])}))) {
                tables.push_back(std::move(table));
            }
        }
        return tables;
    }

    /// Writes `folder`, the source's row of key `id` at `depth` in its tree,
    /// as a folder of the new model below `newParent` (a root keeps its
    /// parent field); the tables filed in the source folder go into
    /// `tables`, read before the write. Returns the new key.
    long long writeFolder(Row& folder, long long id, const std::string* newParent, int depth,
                          std::vector<Row>& tables)
    {
        if (depth > 64) {
            throw BenchError("baseline: the folder tree is deeper than the fixture's");
        }
        tables = filedTables(id);
        folder[at::folderModel] = std::to_string(_newModel);
        folder[at::folderAddVersion] = std::to_string(_version);
        if (newParent != nullptr) {
            folder[at::folderParent] = *newParent;
        }
        const long long copy = insert(insertFolder, folder);
        _folderMap[id] = copy;
        return copy;
    }

    /// `folder` (a row of the source) under the new model, below
    /// `newParent` (a root keeps its parent field), then its sub-folders,
    /// then its tables.
    void copyFolder(Row& folder, const std::string* newParent, int depth)
    {
        const long long id = number(folder[0]);
        std::vector<Row> tables;
        const long long copy = writeFolder(folder, id, newParent, depth, tables);
        const std::string copyText = std::to_string(copy);
        for (Row& sub : readRows(subFolders.with({id}))) {
            copyFolder(sub, &copyText, depth + 1);
        }
        for (Row& table : tables) {
            const long long tableID = number(table[0]);
            auto done = _tableMap.find(tableID);
            if (done != _tableMap.end()) {
                fileTable(done->second, copy);  // filed in another folder too
            } else {
                copyTable(table, copy);
            }
        }
    }

    void fileTable(long long tableID, long long folderID)
    {
        Row link(kFolderTable.columns.size() + 1);
        link[at::folderTableTable] = std::to_string(tableID);
        link[at::folderTableFolder] = std::to_string(folderID);
        insert(insertFolderTable, link);
    }

    void linkTable(long long tableID)
    {
        if (!_linked.insert(tableID).second) {
            return;
        }
        Row link(kModelTable.columns.size() + 1);
        link[at::modelTableModel] = std::to_string(_newModel);
        link[at::modelTableTable] = std::to_string(tableID);
        insert(insertModelTable, link);
    }

    /// A new table row for `table` filed in `folderID`, with the source
    /// version's columns and the interfaces that name only those.
    void copyTable(Row& table, long long folderID)
    {
        const long long id = number(table[0]);
        std::vector<Row> columns;
        for (Row& column : readRows(columnsByTable.with({id}))) {
            if (number(column[at::columnAddVersion]) <= _sourceVersion &&
                _sourceVersion < number(column[at::columnDelVersion])) {
                columns.push_back(std::move(column));
            }
        }
        const std::string version = std::to_string(_version);
        table[at::tableAddVersion] = version;
        table[at::tableVersion] = version;
        table[at::tableInnerName] = table[at::tableName] + "_" + version;
        const long long copy = insert(insertTable, table);
        _tableMap[id] = copy;
        linkTable(copy);
        fileTable(copy, folderID);

        const std::string copyText = std::to_string(copy);
        std::set<long long> own;
        for (Row& column : columns) {
            const long long columnID = number(column[0]);
            column[at::columnTable] = copyText;
            column[at::columnAddVersion] = version;
            column[at::columnVersion] = version;
            const long long newColumn = insert(insertColumn, column);
            _columnMap[static_cast<int>(columnID)] = static_cast<int>(newColumn);
            own.insert(columnID);
            const long long fk = number(column[at::columnFkTable]);
            if (fk > 0) {
                _references.push_back({newColumn, fk});
            }
        }
        const auto usable = [&own](const std::string& conditions, const std::string& sortList) {
            for (long long named : namedColumns(conditions, sortList)) {
                if (own.count(named) == 0) {
                    return false;
                }
            }
            return true;
        };
        for (Row& face : readRows(findByByTable.with({id}))) {
            if (!usable(face[at::findByParas], face[at::findBySort])) {
                continue;
            }
            retargetFindBy(face, _columnMap, copyText);
            insert(insertFindBy, face);
        }
        for (Row& face : readRows(delByByTable.with({id}))) {
            if (!usable(face[at::delByParas], "")) {
                continue;
            }
            retargetDelBy(face, _columnMap, copyText);
            insert(insertDelBy, face);
        }
    }

    /// `folder` re-created for the new version, its tables filed in it,
    /// then its sub-folders.
    void upgradeFolder(Row& folder, const std::string* newParent, int depth)
    {
        const long long id = number(folder[0]);
        std::vector<Row> tables;
        const long long copy = writeFolder(folder, id, newParent, depth, tables);
        for (const Row& table : tables) {
            const long long tableID = number(table[0]);
            linkTable(tableID);
            fileTable(tableID, copy);
        }
        const std::string copyText = std::to_string(copy);
        for (Row& sub : readRows(subFolders.with({id}))) {
            upgradeFolder(sub, &copyText, depth + 1);
        }
    }

    /// The scene rows of `modelID` for the new model; folder keys follow the
    /// new folders, table keys the new tables when `newTables` (an object
    /// that has no copy is placed nowhere, -1).
    void copyScene(long long modelID, bool newTables)
    {
        const auto remap = [&](const std::string& kind, const std::string& id) {
            const IdMap* map = nullptr;
            if (number(kind) == SCENE_KIND_FOLDER) {
                map = &_folderMap;
            } else if (number(kind) == SCENE_KIND_TABLE && newTables) {
                map = &_tableMap;
            }
            if (map == nullptr) {
                return id;
            }
            auto it = map->find(number(id));
            return std::to_string(it == map->end() ? -1 : it->second);
        };
        for (Row& scene : readRows(sceneByModel.with({modelID}))) {
            scene[at::sceneObject] = remap(scene[at::sceneObjectKind], scene[at::sceneObject]);
            scene[at::sceneParent] = remap(scene[at::sceneParentKind], scene[at::sceneParent]);
            scene[at::sceneModel] = std::to_string(_newModel);
            insert(insertScene, scene);
        }
    }

    Db& _db;
    Statement modelByID, modelNames, versionsNamed, rootFolders, subFolders, relationsByFolder,
        tableByID, columnsByTable, findByByTable, delByByTable, sceneByModel;
    Statement lockModel, setFkTable;
    Statement insertModel, insertFolder, insertTable, insertModelTable, insertFolderTable,
        insertColumn, insertFindBy, insertDelBy, insertScene;

    long long _newModel = 0;
    long long _sourceVersion = 0;
    long long _version = 0;
    IdMap _folderMap, _tableMap;
    ColumnMap _columnMap;
    std::set<long long> _linked;  ///< tables with a model-table relation to the new model
    std::vector<std::pair<long long, long long>> _references;  ///< new column, old table
};

// -------------------------------------------------------------- runs --

enum Operation { COPY, UPGRADE, OPERATIONS };
const std::vector<std::string> kOperationNames = {"copy", "upgrade"};

/// The table keys that the library lists for `model`, its column count in
/// `columns`.
std::vector<int> listedTables(M_EntityModelDAO& model, size_t& columns, const std::string& what)
{
    std::list<M_EntityTableDAO*> tables;
    const ResultMsg rm = model.getEntityTableList(tables);
    std::vector<int> keys;
    for (M_EntityTableDAO* table : tables) {
        keys.push_back(table->_ID);
    }
    T_deletePtrList(tables);
    check(rm, what + ": listing the tables");
    std::list<M_NormalColumnDAO*> columnList;
    const ResultMsg cm = model.getNormalColumnList(columnList);
    columns = columnList.size();
    T_deletePtrList(columnList);
    check(cm, what + ": listing the columns");
    std::sort(keys.begin(), keys.end());
    return keys;
}

/// One run of both operations on a fresh fixture of `tables` tables; the
/// best time of each side and operation is kept in `best` (`first`: the
/// first run, which sets it). Which side goes first alternates with `r`.
void runOnce(const std::filesystem::path& work, int tables, int r, bool first, Best& best)
{
    TempDir dir(work);
    const std::string home = (dir.path() / "config.db").string();
    const std::string baseHome = (dir.path() / "baseline.db").string();
    int modelID = 0;
    {
        QuietStdout quiet;
        modelID = buildFixture(home, tables);
    }
    copyDatabase(home, baseHome);
    checkFixture(home, modelID, tables, "library");
    checkFixture(baseHome, modelID, tables, "baseline");

    const bool baselineFirst = r % 2 == 0;
    const std::string size = std::to_string(tables) + " tables";
    const size_t expectedColumns = static_cast<size_t>(tables) * kColumnsPerTable;
    Db base(baseHome, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    openLikePlatform(base);

    // copyTo: the model into the new model "BenchCopy".
    std::vector<int> sourceTables;
    {
        std::unique_ptr<M_EntityModelDAO> source = loadModel(modelID, "reloading the model");
        size_t columns = 0;
        sourceTables = listedTables(*source, columns, "library fixture of " + size);
        auto* copy = new M_EntityModelDAO();
        copy->_name = kCopyName;
        copy->_displayName = kCopyName;
        ResultMsg rm;
        measurePair(
            best, COPY, first, baselineFirst,
            [&] { return timed([&] { rm = source->copyTo(copy); }); },
            [&] {
                return timed([&] { BaselineModel(base).copyModel(modelID, kCopyName, kCopyName); });
            });
        const std::unique_ptr<M_EntityModelDAO> copied(copy);
        check(rm, "library: copyTo of " + size);
        if (!copied || copied->_ID < 1) {
            throw BenchError("library: copyTo of " + size + " returned no stored model");
        }
        const std::vector<int> listed = listedTables(*copied, columns, "library copy of " + size);
        if (listed.size() != static_cast<size_t>(tables) || columns != expectedColumns) {
            throw BenchError("library copy of " + size + ": the copy lists " +
                             std::to_string(listed.size()) + " tables and " +
                             std::to_string(columns) + " columns, expected " +
                             std::to_string(tables) + " and " + std::to_string(expectedColumns));
        }
    }
    checkCopied(home, modelID, tables, "library");
    checkCopied(baseHome, modelID, tables, "baseline");
    expectSameCounts(home, baseHome, kCountedTables, "copy of " + size);
    foldLog(home);
    foldLog(baseHome);

    // upgradeNewVersion: version 1 locked, version 2 with the same tables.
    {
        std::unique_ptr<M_EntityModelDAO> source = loadModel(modelID, "reloading the model");
        M_EntityModelDAO* upgraded = nullptr;
        ResultMsg rm;
        measurePair(
            best, UPGRADE, first, baselineFirst,
            [&] { return timed([&] { rm = source->upgradeNewVersion(upgraded); }); },
            [&] { return timed([&] { BaselineModel(base).upgradeModel(modelID); }); });
        const std::unique_ptr<M_EntityModelDAO> next(upgraded);
        check(rm, "library: upgradeNewVersion of " + size);
        if (!next || next->_ID < 1 || next->_version != 2) {
            throw BenchError("library: upgradeNewVersion of " + size +
                             " returned no stored version 2");
        }
        size_t columns = 0;
        const std::vector<int> listed =
            listedTables(*next, columns, "library upgrade of " + size);
        if (listed != sourceTables || columns != expectedColumns) {
            throw BenchError("library upgrade of " + size + ": version 2 lists " +
                             std::to_string(listed.size()) + " tables and " +
                             std::to_string(columns) + " columns, expected the " +
                             std::to_string(sourceTables.size()) + " tables of version 1 and " +
                             std::to_string(expectedColumns) + " columns");
        }
    }
    checkUpgraded(home, modelID, tables, "library");
    checkUpgraded(baseHome, modelID, tables, "baseline");
    expectSameCounts(home, baseHome, kCountedTables, "upgrade of " + size);
}

/// The best of `runs` fresh fixtures for each size, side and operation, the
/// sizes in turn.
std::vector<Best> measure(const std::filesystem::path& work, int runs)
{
    return bestOfRuns(kOperationNames, kSizes, "tables", runs, [&](size_t i, int r, Best& best) {
        runOnce(work, kSizes[i], r, r == 0, best);
    });
}

int runBench(const std::filesystem::path& work, int runs)
{
    std::cout << kProgram << ": M_EntityModelDAO::copyTo and upgradeNewVersion of a model of N "
                             "tables\n"
              << "  (" << kColumnsPerTable
              << " columns and one find-by interface each, filed in a root folder and its "
                 "sub-folder, N + 1 scene rows)\n"
              << "  copy:    the model into a new model of the same project, every row new\n"
              << "  upgrade: version 1 locked, version 2 with its folders re-created and the "
                 "same tables filed in them\n"
              << "baseline: prepared SQLite statements reading the same rows and writing them "
                 "one INSERT each under new keys,\n"
              << "          on a copy of the same fixture (journal_mode=WAL, "
                 "synchronous=NORMAL, autocommit, as the platform layer)\n"
              << "best of " << runs << " runs per side, operation and size, fresh fixture each "
              << "run, sizes in turn; ratios only\n\n";

    return fourfoldReport(kProgram, kOperationNames, kSizes, measure(work, runs),
                          kMaxLibraryGrowth);
}

}  // namespace

int main(int argc, char** argv)
{
    return benchMain(argc, argv, kProgram, kDefaultRuns, kMaxRuns, runBench);
}
