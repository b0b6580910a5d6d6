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
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

namespace {

using Clock = std::chrono::steady_clock;

const char* const kProgram = "model_delete_bench";
const int kSizes[] = {50, 100, 200};
const int kColumnsPerTable = 3;
const double kMaxLibraryGrowth = 4.5;
const int kDefaultRuns = 5;
const int kMaxRuns = 20;

/// A broken fixture or deletion: the measurement means nothing.
struct BenchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ------------------------------------------------------------- folders --

/// A new empty folder under `parent`, removed with
/// everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(const std::filesystem::path& parent)
    {
        std::string tmpl = (parent / "vtrbench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) {
            throw BenchError("cannot create a temporary folder under " + parent.string());
        }
        _path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Standard output goes to /dev/null while the object lives: storing a
/// project prints its new GUID there, which has no place in the report.
class QuietStdout {
public:
    QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        _saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (_saved >= 0 && null >= 0) {
            dup2(null, STDOUT_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        if (_saved >= 0) {
            dup2(_saved, STDOUT_FILENO);
            close(_saved);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved = -1;
};

// -------------------------------------------------------------- SQLite --

/// One SQLite connection of the bench's own.
class Db {
public:
    Db(const std::string& path, int flags)
    {
        if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
            std::string msg = _db ? sqlite3_errmsg(_db) : "cannot open";
            sqlite3_close_v2(_db);
            throw BenchError("opening " + path + ": " + msg);
        }
        sqlite3_busy_timeout(_db, 5000);
    }
    ~Db() { sqlite3_close_v2(_db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* get() const { return _db; }

    void exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(_db);
            sqlite3_free(err);
            throw BenchError(sql + ": " + msg);
        }
    }

private:
    sqlite3* _db = nullptr;
};

/// One prepared statement; reset and unbound before every use. Every read
/// is stepped to its end, so that no statement stays active and every
/// write commits on its own, as in autocommit it must.
class Statement {
public:
    Statement(Db& db, const std::string& sql) : _db(db.get()), _sql(sql)
    {
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &_stmt, nullptr) != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(_db);
            sqlite3_finalize(_stmt);
            throw BenchError("preparing " + sql + ": " + msg);
        }
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Ready for a new run with these integer parameters.
    Statement& with(std::initializer_list<long long> params)
    {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        int index = 1;
        for (long long p : params) {
            sqlite3_bind_int64(_stmt, index++, p);
        }
        return *this;
    }

    /// The next row; false when done.
    bool row()
    {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw BenchError(_sql + ": " + sqlite3_errmsg(_db));
        }
        return false;
    }

    /// Runs a statement that returns no row.
    void run()
    {
        while (row()) {
        }
    }

    long long integer(int column) { return sqlite3_column_int64(_stmt, column); }
    std::string text(int column)
    {
        const unsigned char* t = sqlite3_column_text(_stmt, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

    /// Every column of the current row as text, the way the platform reads
    /// rows into its row records.
    void readAll(std::vector<std::string>& out)
    {
        const int n = sqlite3_column_count(_stmt);
        out.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            out[static_cast<size_t>(i)] = text(i);
        }
    }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    std::string _sql;
};

/// The one number that a count query with these parameters gives.
long long countRows(Db& db, const std::string& sql, std::initializer_list<long long> params = {})
{
    Statement st(db, sql);
    st.with(params);
    return st.row() ? st.integer(0) : 0;
}

// ------------------------------------------------------------- fixture --

void registerDAOClasses()
{
    _DAOTypeObjectMap["M_ProjectDAO"] = M_ProjectDAO::createObject;
    _DAOTypeObjectMap["M_EntityModelDAO"] = M_EntityModelDAO::createObject;
    _DAOTypeObjectMap["M_FolderDAO"] = M_FolderDAO::createObject;
    _DAOTypeObjectMap["M_EntityTableDAO"] = M_EntityTableDAO::createObject;
    _DAOTypeObjectMap["M_FindByInterfaceDAO"] = M_FindByInterfaceDAO::createObject;
    _DAOTypeObjectMap["M_DelByInterfaceDAO"] = M_DelByInterfaceDAO::createObject;
    _DAOTypeObjectMap["M_SceneInfoDAO"] = M_SceneInfoDAO::createObject;
    _DAOTypeObjectMap["M_R_FolderTableDAO"] = M_R_FolderTableDAO::createObject;
    _DAOTypeObjectMap["M_R_ModelTableDAO"] = M_R_ModelTableDAO::createObject;
    _DAOTypeObjectMap["M_NormalColumnDAO"] = M_NormalColumnDAO::createObject;
    _DAOTypeObjectMap["M_XMLTemplateDAO"] = M_XMLTemplateDAO::createObject;
    _DAOTypeObjectMap["M_DictItemDAO"] = M_DictItemDAO::createObject;
    _DAOTypeObjectMap["M_DictDataDAO"] = M_DictDataDAO::createObject;
}

void check(const ResultMsg& rm, const std::string& step)
{
    if (rm.rCode != RUN_SUCCESS) {
        throw BenchError(step + " failed (rCode " + std::to_string(rm.rCode) + "): " + rm.rMsg);
    }
}

/// "Tab" and the number in three digits: no name starts with "TR_" or holds
/// another table's name after a "_", so no table is a relation table of
/// another and none has relation columns.
std::string tableName(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "Tab%03d", n);
    return buf;
}

/// Builds a new configuration database at `dbPath` through the library and
/// makes it the current one: a project, a model "Bench" of type 1 with one
/// root folder "Main" holding `tables` tables of three columns each.
/// Returns the model's key.
int buildFixture(const std::string& dbPath, int tables)
{
    check(VantorNew::createVtrConfigDB(dbPath), "creating " + dbPath);
    check(VantorNew::setCurrVtrConfigDB(dbPath), "opening " + dbPath);

    M_ProjectDAO project;
    project._name = "BenchProject";
    project._type = 1;
    check(project.save(0), "storing the project");
    M_ProjectDAO::setCurrProjectID(project._ID);

    M_EntityModelDAO model;
    model._name = "Bench";
    model._type = 1;
    check(project.addEntityModel(&model, 0), "adding the model");

    M_FolderDAO folder;
    folder._name = "Main";
    check(model.addM_FolderDAO(&folder, 0), "adding the root folder");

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
    const long long t = countRows(db, "SELECT count(*) FROM \"T_M_EntityTable\"");
    const long long mt = countRows(
        db, "SELECT count(*) FROM \"T_M_R_ModelTable\" WHERE \"T_M_EntityModelID\" = ?", {modelID});
    const long long ft = countRows(db, "SELECT count(*) FROM \"T_M_R_FolderTable\"");
    const long long c = countRows(db, "SELECT count(*) FROM \"T_M_NormalColumn\"");
    const long long m =
        countRows(db, "SELECT count(*) FROM \"T_M_EntityModel\" WHERE \"id\" = ?", {modelID});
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
        {"T_M_EntityTable", countRows(db, "SELECT count(*) FROM \"T_M_EntityTable\"")},
        {"T_M_NormalColumn", countRows(db, "SELECT count(*) FROM \"T_M_NormalColumn\"")},
        {"T_M_R_ModelTable", countRows(db, "SELECT count(*) FROM \"T_M_R_ModelTable\"")},
        {"T_M_R_FolderTable", countRows(db, "SELECT count(*) FROM \"T_M_R_FolderTable\"")},
        {"T_M_Folder",
         countRows(db, "SELECT count(*) FROM \"T_M_Folder\" WHERE \"T_M_EntityModelID\" = ?",
                   {modelID})},
        {"T_M_EntityModel",
         countRows(db, "SELECT count(*) FROM \"T_M_EntityModel\" WHERE \"id\" = ?", {modelID})},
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

/// A file copy of the library's database, page for page. The library's
/// connection stays open, so its log is first written back into the main
/// file and emptied; both files then start from the same state.
void copyDatabase(const std::string& from, const std::string& to)
{
    {
        Db db(from, SQLITE_OPEN_READWRITE);
        Statement st(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        if (!st.row() || st.integer(0) != 0) {
            throw BenchError("checkpointing " + from + " before the copy did not complete");
        }
    }
    std::error_code ec;
    std::filesystem::copy_file(from, to, ec);
    if (ec) {
        throw BenchError("copying " + from + " to " + to + ": " + ec.message());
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
        _db.exec("PRAGMA journal_mode=WAL");
        _db.exec("PRAGMA synchronous=NORMAL");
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

struct Best {
    double library = 0;
    double baseline = 0;
};

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double timeLibrary(int modelID)
{
    M_EntityModelDAO* found = nullptr;
    check(M_EntityModelDAO::FindByID(modelID, found), "reloading the model");
    std::unique_ptr<M_EntityModelDAO> model(found);
    if (!model) {
        throw BenchError("reloading the model: model " + std::to_string(modelID) + " not found");
    }
    const Clock::time_point start = Clock::now();
    const ResultMsg rm = model->delself(0);
    const Clock::time_point end = Clock::now();
    check(rm, "library: M_EntityModelDAO::delself(0)");
    return seconds(start, end);
}

double timeBaseline(const std::string& dbPath, int modelID)
{
    BaselineDeletion baseline(dbPath);
    const Clock::time_point start = Clock::now();
    baseline.run(modelID);
    const Clock::time_point end = Clock::now();
    return seconds(start, end);
}

/// The best of `runs` fresh fixtures of `tables` tables for each side.
/// Which side goes first alternates from run to run.
Best measure(const std::filesystem::path& work, int tables, int runs)
{
    Best best;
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

        double library = 0;
        double baseline = 0;
        if (r % 2 == 0) {
            baseline = timeBaseline(baselineDb, modelID);
            library = timeLibrary(modelID);
        } else {
            library = timeLibrary(modelID);
            baseline = timeBaseline(baselineDb, modelID);
        }
        checkDeleted(libraryDb, modelID, tables, "library");
        checkDeleted(baselineDb, modelID, tables, "baseline");

        best.library = r == 0 ? library : std::min(best.library, library);
        best.baseline = r == 0 ? baseline : std::min(best.baseline, baseline);
    }
    if (best.library <= 0 || best.baseline <= 0) {
        throw BenchError("a deletion of " + std::to_string(tables) +
                         " tables took no measurable time");
    }
    return best;
}

std::string fixed(double value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.2f", width, value);
    return buf;
}

int runBench(int runs)
{
    registerDAOClasses();
    // No run log is installed: the library's silent fallback takes the
    // entries, so nothing is written to disk besides the databases.
    TempDir work(std::filesystem::temp_directory_path());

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
        results.push_back(measure(work.path(), tables, runs));
    }

    std::cout << "     T  library/baseline\n";
    for (size_t i = 0; i < results.size(); ++i) {
        std::cout << std::string(6 - std::to_string(kSizes[i]).size(), ' ') << kSizes[i]
                  << fixed(results[i].library / results[i].baseline, 18) << "\n";
    }

    std::cout << "\ngrowth from T to 2T   library  baseline\n";
    std::vector<std::string> tooSteep;
    for (size_t i = 0; i + 1 < results.size(); ++i) {
        const double library = results[i + 1].library / results[i].library;
        const double baseline = results[i + 1].baseline / results[i].baseline;
        const std::string step = std::to_string(kSizes[i]) + "->" + std::to_string(kSizes[i + 1]);
        std::cout << std::string(20 - step.size(), ' ') << step << fixed(library, 10)
                  << fixed(baseline, 10) << "\n";
        if (library > kMaxLibraryGrowth) {
            tooSteep.push_back("library growth " + step + " is " + fixed(library, 0) +
                               ", above the limit of " + fixed(kMaxLibraryGrowth, 0));
        }
    }
    std::cout << "\n";
    if (!tooSteep.empty()) {
        for (const std::string& line : tooSteep) {
            std::cout << kProgram << ": FAILED: " << line << "\n";
        }
        return 1;
    }
    std::cout << kProgram << ": ok: library growth within " << fixed(kMaxLibraryGrowth, 0)
              << " at every doubling\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = kDefaultRuns;
    if (argc > 2) {
        std::cerr << "usage: " << kProgram << " [runs]\n";
        return 64;
    }
    if (argc == 2) {
        char* end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || n < 1 || n > kMaxRuns) {
            std::cerr << kProgram << ": runs must be a number from 1 to " << kMaxRuns << "\n";
            return 64;
        }
        runs = static_cast<int>(n);
    }
    try {
        return runBench(runs);
    } catch (const BenchError& e) {
        std::cerr << kProgram << ": FAILED: " << e.what() << "\n";
        return 2;
    }
}
