// Cost of exporting a project into a project database file and importing it
// back through M_ProjectDAO, against raw SQLite.
//
//   project_exchange_bench [runs]
//
// For N = 10, 40 and 160 tables a fresh configuration database is built
// through the library for every run: a project "System" holding the models
// "M_TLX" and "M_ProjectManage" (which every project file carries), and a
// project "BenchProject" with one model "Bench" whose root folder "Main"
// files the N tables, each of five columns (string, int, double, string,
// int) and one find-by interface naming three of them. Two members are
// measured:
//
//   exportProject  "BenchProject" into a new project database file: the
//                  project, its model, the two named models, their folders,
//                  tables, model-table and folder-table relations, columns
//                  and interfaces, all under new keys;
//   importProject  that file back into the configuration database it came
//                  from: the project comes in beside the original under a
//                  new name ("_imp" and a time stamp), every table under a
//                  physical name of its own, since the original holds each.
//
// The baseline does the same work with prepared SQLite statements and
// bound parameters, on connections opened like the platform layer's (WAL,
// synchronous=NORMAL, every statement in autocommit):
//
//   export  a file copy of an empty catalog database as the new file, the
//           instance identity row, then the rows of every kind read from a
//           copy of the same fixture and written one INSERT each, keys,
//           column lists of interfaces and physical names rewritten;
//   import  the same steps from a copy of the library's file into a copy of
//           the same fixture, with the reads that the name clashes take
//           (project name, physical table names) and one UPDATE per renamed
//           table. The kinds that the fixture leaves empty (delete-by
//           interfaces, scene information, dictionaries) are read too.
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
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "DAO.h"
#include "M_EntityModelDAO.h"
#include "M_FolderDAO.h"
#include "M_ProjectDAO.h"
#include "VantorNew.h"

using namespace VantorSpace;
using namespace vtrbench;
using namespace vtrbench::catalog;

namespace {

const char* const kProgram = "project_exchange_bench";
const std::vector<int> kSizes = {10, 40, 160};
const int kColumnsPerTable = kInterfaceTableColumns;
const double kMaxLibraryGrowth = 4.4;
const int kDefaultRuns = 5;
const int kMaxRuns = 20;
const char* const kProjectName = "BenchProject";
const char* const kModelName = "Bench";

// --------------------------------------------------------------- catalog --

// The kinds that only a project copy has; the others are the shared ones.
const Kind kProject = {"T_M_Project",
                       {"Author", "CreateTime", "Focus", "Name", "OpenTime", "Type", "UID",
                        "UpdateTime"}};
const Kind kIdentity = {"T_P_InstanceIdentity",
                        {"Name", "Version", "Type", "Description", "Reserved5", "Reserved6",
                         "Reserved7", "FilePath", "Reserved9", "ProjectUID", "InstanceKind"}};

/// Every table of the catalog, for the row counts that compare two files.
const std::vector<std::string> kCatalogTables = {
    "T_M_Project",      "T_M_EntityModel",       "T_M_Folder",           "T_M_EntityTable",
    "T_M_NormalColumn", "T_M_R_FolderTable",     "T_M_R_ModelTable",     "T_M_SceneInfo_2",
    "T_M_FindByInterface_2", "T_M_DelByInterface_2", "T_M_DictItem_2",   "T_M_DictData_2",
    "T_M_XMLTemplate_3", "T_P_InstanceIdentity"};

/// The slots of the columns of the project's own kinds that the copies
/// read or rewrite, beside those of the shared kinds.
namespace at {
using namespace vtrbench::catalog::at;
const size_t projectName = slot(kProject, "Name");
const size_t projectUID = slot(kProject, "UID");
}  // namespace at

// ---------------------------------------------------------------- keys --

/// The written key of read key `id`; `fallback` when it has none.
long long mappedOr(const IdMap& map, long long id, long long fallback)
{
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}

// ------------------------------------------------------------- fixture --

/// Builds a new configuration database at `dbPath` through the library and
/// makes it the current one: a project "System" with the models "M_TLX" and
/// "M_ProjectManage", and the project "BenchProject" (the current project)
/// with the model "Bench", whose root folder "Main" files `tables` tables of
/// five columns and one find-by interface each. Returns the key of
/// "BenchProject".
int buildFixture(const std::string& dbPath, int tables)
{
    createConfigDB(dbPath);

    M_ProjectDAO system;
    storeProject(system, "System");
    M_ProjectDAO project;
    storeProject(project, kProjectName);
    M_ProjectDAO::setCurrProjectID(project._ID);

    for (const char* name : {"M_TLX", "M_ProjectManage"}) {
        M_EntityModelDAO named;
        addModel(system, named, name, 1);
    }

    M_EntityModelDAO model;
    addModel(project, model, kModelName, 1);

    M_FolderDAO folder;
    addRootFolder(model, folder);

    for (int n = 0; n < tables; ++n) {
        fileTableWithInterface(folder, model, n);
    }
    return project._ID;
}

/// The model "Bench" of the project named `projectName` (or, with `prefix`,
/// the one project whose name starts with it): N tables through model-table
/// relations, each filed in a folder of the model, with its five columns
/// and its interface.
void expectProjectContents(Db& db, const std::string& projectName, bool prefix, int tables,
                           const std::string& what)
{
    Statement projects(db, std::string("SELECT \"id\", \"Name\" FROM \"T_M_Project\" WHERE ") +
                               (prefix ? "substr(\"Name\", 1, length(?1)) = ?1 AND \"Name\" <> ?1"
                                       : "\"Name\" = ?1"));
    std::vector<long long> found;
    for (projects.withTexts({projectName}, 0); projects.row();) {
        found.push_back(projects.integer(0));
    }
    if (found.size() != 1) {
        throw BenchError(what + ": " + std::to_string(found.size()) + " projects named " +
                         projectName + (prefix ? "..." : "") + ", expected 1");
    }
    const long long modelID = queryNumber(db,
                                          "SELECT \"id\" FROM \"T_M_EntityModel\" "
                                          "WHERE \"RProjectID\" = ? AND \"Name\" = 'Bench'",
                                          {found.front()});
    if (modelID < 0) {
        throw BenchError(what + ": the project holds no model Bench");
    }
    const std::string inModel = " IN (SELECT \"T_M_EntityTableID\" FROM \"T_M_R_ModelTable\" "
                                "WHERE \"T_M_EntityModelID\" = ?1)";
    const struct {
        const char* name;
        std::string sql;
        long long expected;
    } probes[] = {
        {"tables", "SELECT count(*) FROM \"T_M_EntityTable\" WHERE \"id\"" + inModel, tables},
        {"tables filed in a folder of the model",
         "SELECT count(DISTINCT r.\"T_M_EntityTableID\") FROM \"T_M_R_FolderTable\" r JOIN "
         "\"T_M_Folder\" f ON f.\"id\" = r.\"T_M_FolderID\" WHERE f.\"T_M_EntityModelID\" = ?1 "
         "AND r.\"T_M_EntityTableID\"" + inModel,
         tables},
        {"columns",
         "SELECT count(*) FROM \"T_M_NormalColumn\" WHERE \"T_M_EntityTableID\"" + inModel,
         static_cast<long long>(tables) * kColumnsPerTable},
        {"find-by interfaces",
         "SELECT count(*) FROM \"T_M_FindByInterface_2\" WHERE \"Mt_M_EntityTableID_2\"" + inModel,
         tables},
    };
    for (const auto& probe : probes) {
        const long long n = queryNumber(db, probe.sql, {modelID});
        if (n != probe.expected) {
            throw BenchError(what + ": the model Bench holds " + std::to_string(n) + " " +
                             probe.name + ", expected " + std::to_string(probe.expected));
        }
    }

}

/// Checks a configuration database as built, before anything runs on it.
void checkFixture(const std::string& dbPath, int tables, const std::string& side)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    const std::string what = side + " fixture of " + std::to_string(tables) + " tables";
    expectProjectContents(db, kProjectName, false, tables, what);
    expectInterfacesOwnColumns(db, what);
    for (const char* name : {"M_TLX", "M_ProjectManage"}) {
        if (queryNumber(db, "SELECT count(*) FROM \"T_M_EntityModel\" WHERE \"Name\" = ?",
                        std::vector<std::string>{name}) != 1) {
            throw BenchError(what + ": no single model " + name);
        }
    }
    if (queryNumber(db, "SELECT count(*) FROM \"T_M_EntityTable\"") != tables) {
        throw BenchError(what + ": tables outside the model Bench");
    }
}

/// Checks a project file after an export of the fixture.
void checkExported(const std::string& file, int tables, const std::string& side)
{
    if (!std::filesystem::exists(file)) {
        throw BenchError(side + " export of " + std::to_string(tables) + " tables wrote no file");
    }
    Db db(file, SQLITE_OPEN_READONLY);
    const std::string what = side + " export of " + std::to_string(tables) + " tables";
    expectProjectContents(db, kProjectName, false, tables, what);
    expectInterfacesOwnColumns(db, what);
    const struct {
        const char* name;
        const char* sql;
        long long expected;
    } probes[] = {
        {"projects", "SELECT count(*) FROM \"T_M_Project\"", 1},
        {"tables", "SELECT count(*) FROM \"T_M_EntityTable\"", tables},
        {"models M_TLX", "SELECT count(*) FROM \"T_M_EntityModel\" WHERE \"Name\" = 'M_TLX'", 1},
        {"models M_ProjectManage",
         "SELECT count(*) FROM \"T_M_EntityModel\" WHERE \"Name\" = 'M_ProjectManage'", 1},
        {"identity rows of M_TLX",
         "SELECT count(*) FROM \"T_P_InstanceIdentity\" WHERE \"Name\" = 'M_TLX'", 1},
    };
    for (const auto& probe : probes) {
        const long long n = queryNumber(db, probe.sql);
        if (n != probe.expected) {
            throw BenchError(what + ": the file holds " + std::to_string(n) + " " + probe.name +
                             ", expected " + std::to_string(probe.expected));
        }
    }
}

/// Checks the configuration database after the import of the file back.
void checkImported(const std::string& dbPath, int tables, const std::string& side)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    const std::string what = side + " import of " + std::to_string(tables) + " tables";
    expectProjectContents(db, kProjectName, false, tables, what + " (the original)");
    expectProjectContents(db, std::string(kProjectName) + "_imp", true, tables,
                          what + " (the imported copy)");
    expectInterfacesOwnColumns(db, what);
    const long long n = queryNumber(db, "SELECT count(*) FROM \"T_M_EntityTable\"");
    if (n != 2LL * tables) {
        throw BenchError(what + ": " + std::to_string(n) + " tables, expected " +
                         std::to_string(2 * tables));
    }
    const long long shared = queryNumber(
        db, "SELECT count(*) FROM (SELECT \"InnerName\" FROM \"T_M_EntityTable\" "
            "GROUP BY \"InnerName\" HAVING count(*) > 1)");
    if (shared != 0) {
        throw BenchError(what + ": " + std::to_string(shared) +
                         " physical table names are held by two tables");
    }
}

// ------------------------------------------------------------- baseline --

/// A new project UID in the platform's GUID form.
std::string newUID()
{
    static std::mt19937_64 random(std::random_device{}());
    const unsigned long long a = random();
    const unsigned long long b = random();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%08llX-%04llX-%04llx-%04llX-%012llX", a >> 32,
                  (a >> 16) & 0xffff, a & 0xffff, b >> 48, b & 0xffffffffffffULL);
    return buf;
}

/// One copy from the side that is read (`from`) into the side that is
/// written (`to`): the statements of every kind, prepared when it is made,
/// the maps from read keys to written keys, and the copy steps that export
/// and import share, in the library's order.
class BaselineCopy {
public:
    BaselineCopy(Db& from, Db& to)
        : _to(to),
          projectByID(from, selectSql(kProject, "\"id\" = ?")),
          modelsByName(from, selectSql(kModel, "\"Name\" = ?")),
          modelsByProject(from, selectSql(kModel, "\"RProjectID\" = ?")),
          foldersByModel(from, selectSql(kFolder, "\"T_M_EntityModelID\" = ?")),
          relationsByModel(from, selectSql(kModelTable, "\"T_M_EntityModelID\" = ?")),
          tableByID(from, selectSql(kTable, "\"id\" = ?")),
          relationsByFolder(from, selectSql(kFolderTable, "\"T_M_FolderID\" = ?")),
          columnsByTable(from, selectSql(kColumn, "\"T_M_EntityTableID\" = ?")),
          findByByTable(from, selectSql(kFindBy, "\"Mt_M_EntityTableID_2\" = ?")),
          delByByTable(from, selectSql(kDelBy, "\"Mt_M_EntityTableID_2\" = ?")),
          sceneByModel(from, "SELECT count(*) FROM \"T_M_SceneInfo_2\" "
                             "WHERE \"MEntityModelID_2\" = ?"),
          dictionaries(from, "SELECT count(*) FROM \"T_M_DictItem_2\""),
          projectUID(from, "SELECT \"UID\" FROM \"T_M_Project\" WHERE \"id\" = ?"),
          projectsNamed(to, "SELECT count(*) FROM \"T_M_Project\" WHERE \"Name\" = ?"),
          modelVersionsNamed(to, "SELECT \"Version\" FROM \"T_M_EntityModel\" WHERE \"Name\" = ?"),
          tablesWithInnerName(to, "SELECT \"id\" FROM \"T_M_EntityTable\" WHERE \"InnerName\" = ?"),
          renameTable(to, "UPDATE \"T_M_EntityTable\" SET \"InnerName\" = ? WHERE \"id\" = ?"),
          setFolderParent(to, "UPDATE \"T_M_Folder\" SET \"T_M_FolderID\" = ? WHERE \"id\" = ?"),
          insertProject(to, insertSql(kProject)),
          insertModel(to, insertSql(kModel)),
          insertFolder(to, insertSql(kFolder)),
          insertTable(to, insertSql(kTable)),
          insertModelTable(to, insertSql(kModelTable)),
          insertFolderTable(to, insertSql(kFolderTable)),
          insertColumn(to, insertSql(kColumn)),
          insertFindBy(to, insertSql(kFindBy)),
          insertDelBy(to, insertSql(kDelBy)),
          insertIdentity(to, insertSql(kIdentity))
    {
    }

    /// Export: the project `projectID` with everything it owns, the highest
    /// versions of "M_TLX" and "M_ProjectManage", and the instance identity
    /// of "M_TLX", into the new file `fileWin`.
    void exportProject(long long projectID, const std::string& fileWin)
    {
        Row tlx = maxVersion("M_TLX");
        std::string uid;
        for (projectUID.with({number(tlx[at::modelProject])}); projectUID.row();) {
            uid = projectUID.text(0);
        }
        // Slot 0, the key, is left to the database like every other key.
        insertIdentity
            .withTexts({"", tlx[at::modelName], tlx[at::modelVersion], tlx[at::modelType],
                        tlx[at::modelDescription], "0", "0", "0", fileWin, "", uid, "3"},
                       1)
            .run();

        copyProjects({projectID}, false);
        Row manage = maxVersion("M_ProjectManage");
        const long long tlxID = number(tlx[0]);
        const long long manageID = number(manage[0]);
        copyModel(tlx, mappedOr(_projectMap, number(tlx[at::modelProject]), 0));
        copyModel(manage, mappedOr(_projectMap, number(manage[at::modelProject]), 0));
        for (long long project : _projects) {
            for (Row& model : readRows(modelsByProject.with({project}))) {
                const long long id = number(model[0]);
                if (id != tlxID && id != manageID) {
                    copyModel(model, mappedOr(_projectMap, project, -1));
                }
            }
        }
        copyShared();
        expectNone(dictionaries.fresh(), "dictionaries");
    }

    /// Import: the file's dictionaries (none), then the project `projectID`
    /// with everything it owns; a taken project name gets "_imp" and a time
    /// stamp, a model "M_TLX" of a version the written side has stays out.
    void importProject(long long projectID)
    {
        expectNone(dictionaries.fresh(), "dictionaries");
        copyProjects({projectID}, true);
        for (long long project : _projects) {
            std::vector<Row> models = readRows(modelsByProject.with({project}));
            std::vector<std::string> known;
            for (modelVersionsNamed.withTexts({"M_TLX"}, 0); modelVersionsNamed.row();) {
                known.push_back(modelVersionsNamed.text(0));
            }
            for (Row& model : models) {
                if (model[at::modelName] == "M_TLX" &&
                    std::find(known.begin(), known.end(), model[at::modelVersion]) != known.end()) {
                    continue;
                }
                copyModel(model, mappedOr(_projectMap, project, -1));
            }
        }
        copyShared();
    }

private:
    /// The model of the highest version named `name` (of equal versions the
    /// first).
    Row maxVersion(const char* name)
    {
        Row best;
        long long bestVersion = 0;
        for (Row& model : readRows(modelsByName.withTexts({name}, 0))) {
            if (number(model[at::modelVersion]) > bestVersion) {
                bestVersion = number(model[at::modelVersion]);
                best = model;
            }
        }
        if (best.empty()) {
            throw BenchError(std::string("baseline: no model ") + name);
        }
        return best;
    }

    long long insert(Statement& st, const Row& values)
    {
        st.withTexts(values, 1).run();
        return sqlite3_last_insert_rowid(_to.get());
    }

    void expectNone(Statement& count, const std::string& what)
    {
        if (count.row() && count.integer(0) != 0) {
            throw BenchError("baseline: the fixture holds " + what + ", which it does not copy");
        }
        count.fresh();
    }

    void copyProjects(std::initializer_list<long long> ids, bool renameTaken)
    {
        for (long long id : ids) {
            for (Row& project : readRows(projectByID.with({id}))) {
                if (renameTaken) {
                    projectsNamed.withTexts({project[at::projectName]}, 0);
                    const bool taken = projectsNamed.row() && projectsNamed.integer(0) > 0;
                    projectsNamed.fresh();
                    if (taken) {
                        // Two-digit year to seconds.
                        project[at::projectName] += "_imp" + localTime("%y%m%d%H%M%S");
                    }
                }
                project[at::projectUID] = newUID();
                _projectMap[id] = insert(insertProject, project);
                _projects.push_back(id);
            }
        }
    }

    void copyModel(Row& model, long long project)
    {
        const long long id = number(model[0]);
        model[at::modelProject] = std::to_string(project);
        _modelMap[id] = insert(insertModel, model);
        _models.push_back({id, number(model[at::modelVersion])});
        if (number(model[at::modelType]) == ENTITY_MODEL_TYPE_DICTIONARY) {
            throw BenchError("baseline: the fixture holds a data-dictionary model, whose base "
                             "data it does not copy");
        }
    }

    void copyShared()
    {
        copyFolders();
        copyTables();
        copyModelTables();
        copyFolderTables();
        copyColumns();
        copyInterfaces();
        for (const auto& model : _models) {
            expectNone(sceneByModel.with({model.first}), "scene information");
        }
    }

    /// Every folder as a root of its model's copy, then the parents.
    void copyFolders()
    {
        for (const auto& model : _models) {
            std::vector<std::pair<long long, long long>> parents;
            for (Row& folder : readRows(foldersByModel.with({model.first}))) {
                const long long id = number(folder[0]);
                parents.push_back({id, number(folder[at::folderParent])});
                folder[at::folderModel] = std::to_string(mappedOr(_modelMap, model.first, -1));
                folder[at::folderParent] = "0";
                _folderMap[id] = insert(insertFolder, folder);
                _folders.push_back(id);
            }
            for (const auto& p : parents) {
                auto parent = _folderMap.find(p.second);
                if (p.second > 0 && parent != _folderMap.end()) {
                    const std::string copy = std::to_string(_folderMap[p.first]);
                    setFolderParent.withTexts({std::to_string(parent->second), copy}, 0).run();
                }
            }
        }
    }

    /// The tables of each model's version, each written once; a physical
    /// name that another table of the written side holds gets "_" and the
    /// new key behind it.
    void copyTables()
    {
        for (const auto& model : _models) {
            for (Row& relation : readRows(relationsByModel.with({model.first}))) {
                const long long id = number(relation[at::modelTableTable]);
                _relations.push_back({model.first, id});
                for (Row& table : readRows(tableByID.with({id}))) {
                    const long long add = number(table[at::tableAddVersion]);
                    const long long del = number(table[at::tableDelVersion]);
                    if (add > model.second || model.second >= del || _tableMap.count(id) != 0) {
                        continue;
                    }
                    const long long newID = insert(insertTable, table);
                    std::string name = table[at::tableInnerName];
                    bool renamed = false;
                    while (innerNameTaken(name, newID)) {
                        name += "_" + std::to_string(newID);
                        renamed = true;
                    }
                    if (renamed) {
                        renameTable.withTexts({name, std::to_string(newID)}, 0).run();
                    }
                    _tableMap[id] = newID;
                    _tables.push_back(id);
                }
            }
        }
    }

    bool innerNameTaken(const std::string& name, long long ownID)
    {
        bool taken = false;
        for (tablesWithInnerName.withTexts({name}, 0); tablesWithInnerName.row();) {
            taken = taken || tablesWithInnerName.integer(0) != ownID;
        }
        return taken;
    }

    void copyModelTables()
    {
        Row row(kModelTable.columns.size() + 1);
        for (const auto& relation : _relations) {
            auto table = _tableMap.find(relation.second);
            if (table == _tableMap.end()) {
                continue;
            }
            row[at::modelTableModel] = std::to_string(mappedOr(_modelMap, relation.first, -1));
            row[at::modelTableTable] = std::to_string(table->second);
            insert(insertModelTable, row);
        }
    }

    void copyFolderTables()
    {
        for (long long folder : _folders) {
            for (Row& relation : readRows(relationsByFolder.with({folder}))) {
                auto newFolder = _folderMap.find(number(relation[at::folderTableFolder]));
                auto newTable = _tableMap.find(number(relation[at::folderTableTable]));
                if (newFolder == _folderMap.end() || newTable == _tableMap.end()) {
                    continue;
                }
                relation[at::folderTableFolder] = std::to_string(newFolder->second);
                relation[at::folderTableTable] = std::to_string(newTable->second);
                insert(insertFolderTable, relation);
            }
        }
    }

    void copyColumns()
    {
        for (long long table : _tables) {
            const std::string newTable = std::to_string(_tableMap[table]);
            for (Row& column : readRows(columnsByTable.with({table}))) {
                const long long id = number(column[0]);
                column[at::columnTable] = newTable;
                const long long fk = number(column[at::columnFkTable]);
                if (fk > 0) {
                    column[at::columnFkTable] = std::to_string(mappedOr(_tableMap, fk, -1));
                }
                _columnMap[static_cast<int>(id)] = static_cast<int>(insert(insertColumn, column));
            }
        }
    }

    void copyInterfaces()
    {
        for (long long table : _tables) {
            const std::string newTable = std::to_string(_tableMap[table]);
            for (Row& face : readRows(findByByTable.with({table}))) {
                retargetFindBy(face, _columnMap, newTable);
                insert(insertFindBy, face);
            }
            for (Row& face : readRows(delByByTable.with({table}))) {
                retargetDelBy(face, _columnMap, newTable);
                insert(insertDelBy, face);
            }
        }
    }

    Db& _to;
    Statement projectByID, modelsByName, modelsByProject, foldersByModel, relationsByModel,
        tableByID, relationsByFolder, columnsByTable, findByByTable, delByByTable, sceneByModel,
        dictionaries, projectUID;
    Statement projectsNamed, modelVersionsNamed, tablesWithInnerName, renameTable,
        setFolderParent;
    Statement insertProject, insertModel, insertFolder, insertTable, insertModelTable,
        insertFolderTable, insertColumn, insertFindBy, insertDelBy, insertIdentity;

    IdMap _projectMap, _modelMap, _folderMap, _tableMap;
    ColumnMap _columnMap;
    std::vector<long long> _projects;                         ///< read keys, in copy order
    std::vector<std::pair<long long, long long>> _models;     ///< read key and version
    std::vector<long long> _folders;
    std::vector<long long> _tables;
    std::vector<std::pair<long long, long long>> _relations;  ///< read model and table keys
};

// -------------------------------------------------------------- runs --

enum Operation { EXPORT, IMPORT, OPERATIONS };
const std::vector<std::string> kOperationNames = {"export", "import"};

/// Everything one run works on, in `dir`: the current configuration
/// database built through the library, the baseline's copy of it (read by
/// the baseline's export, written by its import), the two project files
/// and the baseline's copy of the library's file.
struct Fixture {
    std::string home;           ///< the library's configuration database
    std::string baseHome;       ///< the baseline's copy of it
    std::string libraryFile;    ///< written by exportProject
    std::string baselineFile;   ///< written by the baseline's export
    std::string importSource;   ///< the baseline's copy of libraryFile
    int projectID = 0;

    Fixture(const std::filesystem::path& dir, int tables)
        : home((dir / "config.db").string()),
          baseHome((dir / "baseline-config.db").string()),
          libraryFile((dir / "library-project.db").string()),
          baselineFile((dir / "baseline-project.db").string()),
          importSource((dir / "baseline-import.db").string())
    {
        {
            QuietStdout quiet;
            projectID = buildFixture(home, tables);
        }
        copyDatabase(home, baseHome);
        checkFixture(home, tables, "library");
        checkFixture(baseHome, tables, "baseline");
    }
};

/// One run of both operations on a fresh fixture of `tables` tables; the
/// best time of each side and operation is kept in `best` (`first`: the
/// first run, which sets it). Which side goes first alternates with `r`.
void runOnce(const std::filesystem::path& work, const std::string& emptyCatalog, int tables, int r,
             bool first, Best& best)
{
    TempDir dir(work);
    Fixture fx(dir.path(), tables);
    const bool baselineFirst = r % 2 == 0;
    const std::string size = std::to_string(tables) + " tables";

    // exportProject: the project into a new file.
    ResultMsg rm;
    {
        Db home(fx.baseHome, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        openLikePlatform(home);
        const std::string libraryWin = winPath(fx.libraryFile);
        const std::string baselineWin = winPath(fx.baselineFile);
        measurePair(
            best, EXPORT, first, baselineFirst,
            [&] {
                QuietStdout quiet;
                return timed([&] {
                    rm = M_ProjectDAO::exportProject({fx.projectID}, libraryWin);
                });
            },
            [&] {
                return timed([&] {
                    std::filesystem::copy_file(emptyCatalog, fx.baselineFile);
                    Db file(fx.baselineFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
                    openLikePlatform(file);
                    BaselineCopy(home, file).exportProject(fx.projectID, baselineWin);
                });
            });
    }
    check(rm, "library: exportProject of " + size);
    checkExported(fx.libraryFile, tables, "library");
    checkExported(fx.baselineFile, tables, "baseline");
    expectSameCounts(fx.libraryFile, fx.baselineFile, kCatalogTables, "export of " + size);

    // importProject: the library's file back into the databases it came from.
    long long fileProjectID = -1;
    {
        Db file(fx.libraryFile, SQLITE_OPEN_READONLY);
        fileProjectID = queryNumber(file, "SELECT \"id\" FROM \"T_M_Project\" WHERE \"Name\" = ?",
                                    std::vector<std::string>{kProjectName});
    }
    if (fileProjectID < 0) {
        throw BenchError("library export of " + size + ": the file holds no project " +
                         kProjectName);
    }
    copyDatabase(fx.libraryFile, fx.importSource);
    {
        Db source(fx.importSource, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        Db target(fx.baseHome, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        openLikePlatform(source);
        openLikePlatform(target);
        const std::string libraryWin = winPath(fx.libraryFile);
        measurePair(
            best, IMPORT, first, baselineFirst,
            [&] {
                QuietStdout quiet;
                return timed([&] {
                    rm = M_ProjectDAO::importProject(libraryWin,
                                                     {static_cast<int>(fileProjectID)});
                });
            },
            [&] {
                return timed([&] { BaselineCopy(source, target).importProject(fileProjectID); });
            });
    }
    check(rm, "library: importProject of " + size);
    checkImported(fx.home, tables, "library");
    checkImported(fx.baseHome, tables, "baseline");
    expectSameCounts(fx.home, fx.baseHome, kCatalogTables, "import of " + size);
}

/// The best of `runs` fresh fixtures for each size, side and operation, the
/// sizes in turn.
std::vector<Best> measure(const std::filesystem::path& work, int runs)
{
    // The baseline's new files start as copies of one empty catalog
    // database, made by the library and folded into one file.
    const std::string made = (work / "catalog-made.db").string();
    const std::string emptyCatalog = (work / "catalog.db").string();
    check(VantorNew::createVtrConfigDB(made), "creating the empty catalog database");
    copyDatabase(made, emptyCatalog);

    return bestOfRuns(kOperationNames, kSizes, "tables", runs, [&](size_t i, int r, Best& best) {
        runOnce(work, emptyCatalog, kSizes[i], r, r == 0, best);
    });
}

int runBench(const std::filesystem::path& work, int runs)
{
    std::cout << kProgram << ": M_ProjectDAO::exportProject and importProject of a project of N "
                             "tables\n"
              << "  (" << kColumnsPerTable
              << " columns and one find-by interface each, filed in one folder of one model)\n"
              << "  export: the project with \"M_TLX\" and \"M_ProjectManage\" into a new "
                 "project database file\n"
              << "  import: that file back into the configuration database it came from "
                 "(project and physical names renamed)\n"
              << "baseline: prepared SQLite statements reading the same rows and writing them "
                 "one INSERT each under new keys,\n"
              << "          into a copy of an empty catalog database (export) or a copy of the "
                 "same fixture (import)\n"
              << "          (journal_mode=WAL, synchronous=NORMAL, autocommit, as the platform "
                 "layer)\n"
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
