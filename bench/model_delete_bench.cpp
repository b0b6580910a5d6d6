// Cost of deleting an entity model through the library, against raw SQLite.
//
//   model_delete_bench [runs]
//
// For T = 50, 100 and 200 tables (three columns each, all filed in one root
// folder) a fresh configuration database is built through the library; the
// model is then deleted with M_EntityModelDAO::delself(0). The baseline does
// the same work on a file copy of the very same fixture with prepared SQLite
// statements: the same reads per table (the model's tables and their
// columns, which is what makes the deletion quadratic), the same rows
// deleted, the same pragmas (WAL, synchronous=NORMAL) and autocommit, one
// statement per write, as the platform layer runs them.
//
// Each side and size is measured `runs` times (default 5) on a fresh
// fixture and the best run counts. Only ratios are printed: library over
// baseline for each size, and the growth of each side from T to 2T. A
// library growth above 4.5 (worse than quadratic with some room for noise)
// fails the run.
//
// Exit codes: 0 fine, 1 library growth above the limit, 2 the fixture or a
// deletion went wrong (a readable line says what), 64 bad arguments.
#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "M_XMLTemplateDAO.h"
#include "VantorNew.h"

using namespace VantorSpace;
using namespace vtrbench;

namespace {

const char* const kProgram = "model_delete_bench";
const int kSizes[] = {50, 100, 200};
const int kColumnsPerTable = 3;
const double kMaxLibraryGrowth = 4.5;
const int kDefaultRuns = 5;
const int kMaxRuns = 20;

// ------------------------------------------------------------- fixture --

/// Builds a new configuration database at `dbPath` through the library and
/// makes it the current one: a project, a model "Bench" of type 1 with one
/// root folder "Main" holding `tables` tables of three columns each.
/// Returns the model's key.
int buildFixture(const std::string& dbPath, int tables)
{
    createConfigDB(dbPath);

    M_ProjectDAO project;
    storeProject(project, "BenchProject");
    M_ProjectDAO::setCurrProjectID(project._ID);

    M_EntityModelDAO model;
    addModel(project, model, "Bench", 1);

    M_FolderDAO folder;
    addRootFolder(model, folder);

    for (int n = 0; n < tables; ++n) {
        M_EntityTableDAO table;
        table._name = tableName(n);
        check(folder.addM_EntityTableDAO(&table), "filing table " + table._name);
        for (int c = 1; c <= kColumnsPerTable; ++c) {
            M_NormalColumnDAO column;
            column._name = "C" + std::to_string(c);
            check(table.addNormalColumnDAO(&model, &column, 0),
                  "adding column " + column._name + " to " + table._name);
        }
    }
    return model._ID;
}

/// Checks that the file holds the whole model before a deletion.
void checkFixture(const std::string& dbPath, int modelID, int tables, const std::string& side)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    const std::string where = side + " fixture of " + std::to_string(tables) + " tables: ";
    const long long t = queryNumber(db, "SELECT count(*) FROM \"T_M_EntityTable\"");
    const long long mt = queryNumber(
        db, "SELECT count(*) FROM \"T_M_R_ModelTable\" WHERE \"T_M_EntityModelID\" = ?", {modelID});
    const long long ft = queryNumber(db, "SELECT count(*) FROM \"T_M_R_FolderTable\"");
    const long long c = queryNumber(db, "SELECT count(*) FROM \"T_M_NormalColumn\"");
    const long long m =
        queryNumber(db, "SELECT count(*) FROM \"T_M_EntityModel\" WHERE \"id\" = ?", {modelID});
    if (t != tables || mt != tables || ft != tables || c != tables * kColumnsPerTable || m != 1) {
        throw BenchError(where + std::to_string(t) + " tables, " + std::to_string(mt) +
                         " model-table and " + std::to_string(ft) +
                         " folder-table relations, " + std::to_string(c) + " columns, " +
                         std::to_string(m) + " model rows; expected " + std::to_string(tables) +
                         ", " + std::to_string(tables) + ", " + std::to_string(tables) + ", " +
                         std::to_string(tables * kColumnsPerTable) + ", 1");
    }
}

/// Checks that nothing of the model is left after a deletion.
void checkDeleted(const std::string& dbPath, int modelID, int tables, const std::string& side)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    // The fixture holds this one model only: no table, column or relation
    // row may be left anywhere.
    const std::pair<const char*, long long> counts[] = {
        {"T_M_EntityTable", queryNumber(db, "SELECT count(*) FROM \"T_M_EntityTable\"")},
        {"T_M_NormalColumn", queryNumber(db, "SELECT count(*) FROM \"T_M_NormalColumn\"")},
        {"T_M_R_ModelTable", queryNumber(db, "SELECT count(*) FROM \"T_M_R_ModelTable\"")},
        {"T_M_R_FolderTable", queryNumber(db, "SELECT count(*) FROM \"T_M_R_FolderTable\"")},
        {"T_M_Folder",
         queryNumber(db, "SELECT count(*) FROM \"T_M_Folder\" WHERE \"T_M_EntityModelID\" = ?",
                     {modelID})},
        {"T_M_EntityModel",
         queryNumber(db, "SELECT count(*) FROM \"T_M_EntityModel\" WHERE \"id\" = ?", {modelID})},
    };
    std::string left;
    for (const auto& probe : counts) {
        const long long n = probe.second;
        if (n != 0) {
            left += (left.empty() ? "" : ", ") + std::to_string(n) + " in " + probe.first;
        }
    }
    if (!left.empty()) {
        throw BenchError(side + " deletion of the model of " + std::to_string(tables) +
                         " tables left rows behind: " + left);
    }
}

// ------------------------------------------------------------- baseline --

/// The deletion of the model as prepared SQLite statements, in the order and
/// with the reads the library's deletion makes, on a connection opened like
/// the platform layer's: WAL, synchronous=NORMAL, every statement in
/// autocommit. The statements are prepared inside the measured run.
class BaselineDeletion {
public:
    explicit BaselineDeletion(const std::string& dbPath)
        : _db(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX)
    {
        openLikePlatform(_db);
    }

    void run(int modelID)
    {
        Statements st(_db);
        long long version = -1;
        for (st.model.with({modelID}); st.model.row();) {
            st.model.readAll(_row);
            version = st.model.integer(0);
        }
        if (version < 0) {
            throw BenchError("baseline: model " + std::to_string(modelID) + " not found");
        }

        std::vector<long long> roots;
        for (st.rootFolders.with({modelID}); st.rootFolders.row();) {
            st.rootFolders.readAll(_row);
            roots.push_back(st.rootFolders.integer(0));
        }
        for (long long folderID : roots) {
            deleteFolder(st, modelID, version, folderID, 0);
        }
        st.delModel.with({modelID}).run();
    }

private:
    struct Statements {
        explicit Statements(Db& db)
            : model(db,
                    "SELECT \"Version\", \"CreateTime\", \"Description\", \"DisplayName\", "
                    "\"IsDeleted\", \"IsReleased\", \"IsVersionLocked\", \"Name\", "
                    "\"RProjectID\", \"Type\", \"UpdateTime\", \"id\" "
                    "FROM \"T_M_EntityModel\" WHERE \"id\" = ?"),
              rootFolders(db,
                          "SELECT \"id\", \"AddVersion\", \"Description\", \"DisplayName\", "
                          "\"FolderType\", \"IsGenerateDAO\", \"Name\", \"T_M_EntityModelID\", "
                          "\"T_M_FolderID\" FROM \"T_M_Folder\" "
                          "WHERE \"T_M_EntityModelID\" = ? AND \"T_M_FolderID\" <= 0 "
                          "ORDER BY \"id\" ASC"),
              subFolders(db,
                         "SELECT \"id\", \"AddVersion\", \"Description\", \"DisplayName\", "
                         "\"FolderType\", \"IsGenerateDAO\", \"Name\", \"T_M_EntityModelID\", "
                         "\"T_M_FolderID\" FROM \"T_M_Folder\" WHERE \"T_M_FolderID\" = ? "
                         "ORDER BY \"id\" ASC"),
              folderTables(db,
                           "SELECT \"id\", \"T_M_EntityTableID\", \"T_M_FolderID\" "
                           "FROM \"T_M_R_FolderTable\" WHERE \"T_M_FolderID\" = ? "
                           "ORDER BY \"id\" ASC"),
              modelTables(db,
                          "SELECT \"id\", \"T_M_EntityTableID\", \"T_M_EntityModelID\" "
                          "FROM \"T_M_R_ModelTable\" WHERE \"T_M_EntityModelID\" = ? "
                          "ORDER BY \"id\" ASC"),
              table(db,
                    "SELECT \"id\", \"Name\", \"AddVersion\", \"DelVersion\", \"CountType\", "
                    "\"Description\", \"DisplayName\", \"InnerName\", \"IsDeleted\", \"Type\", "
                    "\"Version\", \"WhiteBoxType\" FROM \"T_M_EntityTable\" WHERE \"id\" = ? "
                    "ORDER BY \"id\" ASC"),
              columns(db,
                      "SELECT \"id\", \"Name\", \"AddVersion\", \"DelVersion\", \"DataType\", "
                      "\"DefaultValue\", \"Description\", \"DisplayName\", \"FkTableID\", "
                      "\"FkType\", \"InnerName\", \"InterfaceAttrType\", \"IsAutoIncrement\", "
                      "\"IsDeleted\", \"IsFindKey\", \"IsIndex\", \"IsOnly\", \"MIsPk_2\", "
                      "\"MaxLength\", \"MinLength\", \"NumLength\", \"NumPresision\", "
                      "\"T_M_EntityTableID\", \"T_M_EntityViewID\", \"Version\" "
                      "FROM \"T_M_NormalColumn\" WHERE \"T_M_EntityTableID\" = ? "
                      "ORDER BY \"id\" ASC"),
              delFolderTables(db,
                              "DELETE FROM \"T_M_R_FolderTable\" WHERE \"T_M_EntityTableID\" = ?"),
              delModelTable(db,
                            "DELETE FROM \"T_M_R_ModelTable\" "
                            "WHERE \"T_M_EntityModelID\" = ? AND \"T_M_EntityTableID\" = ?"),
              delColumns(db, "DELETE FROM \"T_M_NormalColumn\" WHERE \"T_M_EntityTableID\" = ?"),
              delTable(db, "DELETE FROM \"T_M_EntityTable\" WHERE \"id\" = ?"),
              delFolder(db, "DELETE FROM \"T_M_Folder\" WHERE \"id\" = ?"),
              delModel(db, "DELETE FROM \"T_M_EntityModel\" WHERE \"id\" = ?")
        {
        }

        Statement model, rootFolders, subFolders, folderTables, modelTables, table, columns;
        Statement delFolderTables, delModelTable, delColumns, delTable, delFolder, delModel;
    };

    /// A folder: each of its tables out of the model, its sub-folders the
    /// same way, then its own row.
    void deleteFolder(Statements& st, long long modelID, long long version, long long folderID,
                      int depth)
    {
        if (depth > 64) {
            throw BenchError("baseline: the folder tree is deeper than the fixture's");
        }
        std::vector<long long> filed;
        for (st.folderTables.with({folderID}); st.folderTables.row();) {
            st.folderTables.readAll(_row);
            filed.push_back(st.folderTables.integer(1));
        }
        for (long long tableID : filed) {
            std::string name;
            bool found = false;
            for (st.table.with({tableID}); st.table.row();) {
                st.table.readAll(_row);
                name = _row[1];
                found = true;
            }
            if (!found) {
                continue;
            }
            readRelations(st, modelID, version, tableID, name);
            st.delFolderTables.with({tableID}).run();
            st.delModelTable.with({modelID, tableID}).run();
            st.delColumns.with({tableID}).run();
            st.delTable.with({tableID}).run();
        }
        std::vector<long long> subs;
        for (st.subFolders.with({folderID}); st.subFolders.row();) {
            st.subFolders.readAll(_row);
            subs.push_back(st.subFolders.integer(0));
        }
        for (long long sub : subs) {
            deleteFolder(st, modelID, version, sub, depth + 1);
        }
        st.delFolder.with({folderID}).run();
    }

    /// The reads that taking one table out of the model makes: every table
    /// of the model version and every column of those tables, looking for
    /// the table's relation columns and relation tables. The fixture has
    /// none, so finding one means the fixture is not what it should be.
    void readRelations(Statements& st, long long modelID, long long version, long long tableID,
                       const std::string& name)
    {
        std::vector<long long> related;
        for (st.modelTables.with({modelID}); st.modelTables.row();) {
            st.modelTables.readAll(_row);
            related.push_back(st.modelTables.integer(1));
        }
        const std::string relationColumn = "CR" + name + "ID";
        const std::string relationPrefix = "TR_" + name;
        const std::string relationSuffix = "_" + name;
        std::vector<long long> inVersion;
        for (long long id : related) {
            bool found = false;
            std::string other;
            long long addVersion = 0;
            long long delVersion = 0;
            for (st.table.with({id}); st.table.row();) {
                st.table.readAll(_row);
                other = _row[1];
                addVersion = st.table.integer(2);
                delVersion = st.table.integer(3);
                found = true;
            }
            if (!found || addVersion > version || version >= delVersion) {
                continue;
            }
            inVersion.push_back(id);
            const bool prefixed = other.compare(0, relationPrefix.size(), relationPrefix) == 0;
            const bool suffixed = other.size() >= relationSuffix.size() &&
                                  other.compare(other.size() - relationSuffix.size(),
                                                relationSuffix.size(), relationSuffix) == 0;
            if (id != tableID && (prefixed || suffixed)) {
                throw BenchError("baseline: table " + other + " is a relation table of " + name);
            }
        }
        for (long long id : inVersion) {
            for (st.columns.with({id}); st.columns.row();) {
                st.columns.readAll(_row);
                if (id != tableID && _row[1] == relationColumn) {
                    throw BenchError("baseline: " + relationColumn + " is a relation column of " +
                                     name);
                }
            }
        }
    }

    Db _db;
    std::vector<std::string> _row;  ///< the row last read, as text
};

// -------------------------------------------------------------- runs --

/// The one operation measured, in Best.
const int kDeletion = 0;

double timeLibrary(int modelID)
{
    const std::unique_ptr<M_EntityModelDAO> model = loadModel(modelID, "reloading the model");
    ResultMsg rm;
    const double time = timed([&] { rm = model->delself(0); });
    check(rm, "library: M_EntityModelDAO::delself(0)");
    return time;
}

double timeBaseline(const std::string& dbPath, int modelID)
{
    BaselineDeletion baseline(dbPath);
    return timed([&] { baseline.run(modelID); });
}

/// The best of `runs` fresh fixtures of `tables` tables for each side.
/// Which side goes first alternates from run to run.
Best measure(const std::filesystem::path& work, int tables, int runs)
{
    Best best(1);
    for (int r = 0; r < runs; ++r) {
        TempDir dir(work);
        const std::string libraryDb = (dir.path() / "config.db").string();
        const std::string baselineDb = (dir.path() / "baseline.db").string();

        int modelID = 0;
        {
            QuietStdout quiet;
            modelID = buildFixture(libraryDb, tables);
        }
        copyDatabase(libraryDb, baselineDb);
        checkFixture(libraryDb, modelID, tables, "library");
        checkFixture(baselineDb, modelID, tables, "baseline");

        measurePair(
            best, kDeletion, r == 0, r % 2 == 0, [&] { return timeLibrary(modelID); },
            [&] { return timeBaseline(baselineDb, modelID); });
        checkDeleted(libraryDb, modelID, tables, "library");
        checkDeleted(baselineDb, modelID, tables, "baseline");
    }
    if (best.library[kDeletion] <= 0 || best.baseline[kDeletion] <= 0) {
        throw BenchError("a deletion of " + std::to_string(tables) +
                         " tables took no measurable time");
    }
    return best;
}

int runBench(const std::filesystem::path& work, int runs)
{
    std::cout << kProgram << ": M_EntityModelDAO::delself(0) on a model of T tables ("
              << kColumnsPerTable << " columns each, one root folder)\n"
              << "baseline: prepared SQLite statements doing the same reads and deletions on a "
                 "copy of the same fixture\n"
              << "          (journal_mode=WAL, synchronous=NORMAL, autocommit, as the platform "
                 "layer)\n"
              << "best of " << runs << " runs per side and size, fresh fixture each run; "
              << "ratios only\n\n";

    std::vector<Best> results;
    for (int tables : kSizes) {
        results.push_back(measure(work, tables, runs));
    }

    std::cout << "     T  library/baseline\n";
    for (size_t i = 0; i < results.size(); ++i) {
        std::cout << std::string(6 - std::to_string(kSizes[i]).size(), ' ') << kSizes[i]
                  << fixed(results[i].library[kDeletion] / results[i].baseline[kDeletion], 18)
                  << "\n";
    }

    std::cout << "\ngrowth from T to 2T   library  baseline\n";
    std::vector<std::string> tooSteep;
    for (size_t i = 0; i + 1 < results.size(); ++i) {
        const double library = results[i + 1].library[kDeletion] / results[i].library[kDeletion];
        const double baseline =
            results[i + 1].baseline[kDeletion] / results[i].baseline[kDeletion];
        const std::string step = std::to_string(kSizes[i]) + "->" + std::to_string(kSizes[i + 1]);
        std::cout << std::string(20 - step.size(), ' ') << step << fixed(library, 10)
                  << fixed(baseline, 10) << "\n";
        if (library > kMaxLibraryGrowth) {
            tooSteep.push_back("library growth " + step + " is " + fixed(library, 0) +
                               ", above the limit of " + fixed(kMaxLibraryGrowth, 0));
        }
    }
    return verdict(kProgram, tooSteep,
                   "library growth within " + fixed(kMaxLibraryGrowth, 0) + " at every doubling");
}

}  // namespace

int main(int argc, char** argv)
{
    return benchMain(argc, argv, kProgram, kDefaultRuns, kMaxRuns, runBench);
}
