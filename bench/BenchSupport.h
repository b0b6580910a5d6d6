// What the benchmark programs share: temporary folders, quiet standard
// output while fixtures are built, Windows-form paths, a small SQLite layer
// for the baselines (connections opened by the bench itself, statements
// reset before every use), catalog rows as text for the baselines that copy
// them, the fixture pieces built through the library, the timing of the two
// sides and the checks, number formats and verdict of the report.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "M_EntityModelDAO.h"
#include "M_FolderDAO.h"
#include "M_ProjectDAO.h"
#include "ResultReturnCode.h"

namespace vtrbench {

using Clock = std::chrono::steady_clock;

/// A broken fixture or operation: the measurement means nothing.
struct BenchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A new empty folder under `parent`, removed with everything in it when
/// the object goes.
class TempDir {
public:
    explicit TempDir(const std::filesystem::path& parent);
    ~TempDir();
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
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved = -1;
};

/// The Windows form of a native absolute path, as the library takes paths:
/// "C:" in front, every "/" a "\".
std::string winPath(const std::filesystem::path& native);

/// One SQLite connection of the bench's own.
class Db {
public:
    Db(const std::string& path, int flags);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* get() const { return _db; }
    /// Runs SQL that binds nothing.
    void exec(const std::string& sql);

private:
    sqlite3* _db = nullptr;
};

/// One prepared statement; reset and unbound before every use. Every read
/// is stepped to its end, so that no statement stays active and every
/// write commits on its own, as in autocommit it must.
class Statement {
public:
    Statement(Db& db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Ready for a new run without parameters.
    Statement& fresh();
    /// Ready for a new run with these integer parameters.
    Statement& with(std::initializer_list<long long> params);
    /// Ready for a new run with values[first], values[first + 1], ... as
    /// text parameters 1, 2, ..., the way the platform binds row values.
    Statement& withTexts(const std::vector<std::string>& values, size_t first);

    /// The next row; false when done.
    bool row();
    /// Runs a statement that returns no row.
    void run();

    long long integer(int column);
    std::string text(int column);
    /// Every column of the current row as text, the way the platform reads
    /// rows into its row records.
    void readAll(std::vector<std::string>& out);
    /// The current row's columns as text joined by `separator`; NULL and
    /// blobs are empty text, as the platform reads them.
    std::string joined(const char* separator);

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    std::string _sql;
};

/// A copy of the database file `from` at `to`, its write-ahead log folded
/// in first so that both files hold the same data.
void copyDatabase(const std::string& from, const std::string& to);

/// Folds the write-ahead log of `dbPath` into the database file, so that
/// the next operation starts from an empty log on either side and meets
/// the automatic checkpoints at the same points.
void foldLog(const std::string& dbPath);

/// A connection set up like the platform layer's: WAL, synchronous=NORMAL,
/// every statement in autocommit.
void openLikePlatform(Db& db);

/// The one number that a query with these integer parameters gives; -1
/// when it gives no row.
long long queryNumber(Db& db, const std::string& sql, std::initializer_list<long long> params = {});
/// The same with text parameters.
long long queryNumber(Db& db, const std::string& sql, const std::vector<std::string>& texts);

/// Catalog rows as text, for the baselines that read rows of the catalog
/// and write them again under new keys: one statement text per kind, the
/// key in front of every row read.
namespace catalog {

using Row = std::vector<std::string>;
using IdMap = std::map<long long, long long>;
/// Read column keys to written ones, as the interfaces' lists take them.
using ColumnMap = std::map<int, int>;

/// One kind of catalog row: its table and every column but the key "id",
/// in catalog order.
struct Kind {
    const char* table;
    std::vector<std::string> columns;
};

// Inline, so that a program's own constants made from these (slot()) are
// initialized after them.
inline const Kind kModel = {
    "T_M_EntityModel",
    {"CreateTime", "Description", "DisplayName", "IsDeleted", "IsReleased", "IsVersionLocked",
     "Name", "RProjectID", "Type", "UpdateTime", "Version"}};
inline const Kind kFolder = {"T_M_Folder",
                             {"AddVersion", "Description", "DisplayName", "FolderType",
                              "IsGenerateDAO", "Name", "T_M_EntityModelID", "T_M_FolderID"}};
inline const Kind kTable = {
    "T_M_EntityTable",
    {"AddVersion", "CountType", "DelVersion", "Description", "DisplayName", "InnerName",
     "IsDeleted", "Name", "Type", "Version", "WhiteBoxType"}};
inline const Kind kColumn = {
    "T_M_NormalColumn",
    {"AddVersion", "DataType", "DefaultValue", "DelVersion", "Description", "DisplayName",
     "FkTableID", "FkType", "InnerName", "InterfaceAttrType", "IsAutoIncrement", "IsDeleted",
     "IsFindKey", "IsIndex", "IsOnly", "MIsPk_2", "MaxLength", "MinLength", "Name", "NumLength",
     "NumPresision", "T_M_EntityTableID", "T_M_EntityViewID", "Version"}};
inline const Kind kFolderTable = {"T_M_R_FolderTable", {"T_M_EntityTableID", "T_M_FolderID"}};
inline const Kind kModelTable = {"T_M_R_ModelTable", {"T_M_EntityModelID", "T_M_EntityTableID"}};
inline const Kind kFindBy = {
    "T_M_FindByInterface_2",
    {"MBExport_2", "MDescription_2", "MName_2", "MParaList_2", "MSortAttributeList_2",
     "MSortType_2", "MType_2", "Mt_M_EntityTableID_2"}};
inline const Kind kDelBy = {"T_M_DelByInterface_2",
                            {"MBExport_2", "MDescription_2", "MName_2", "MParaList_2", "MType_2",
                             "Mt_M_EntityTableID_2"}};

/// Where `column` of `kind` sits in a row read by selectSql: the key is at 0.
size_t slot(const Kind& kind, const char* column);

/// The slots of the columns of these kinds that the copies read or
/// rewrite. A program adds the slots of its own kinds in a namespace `at`
/// of its own that names this one in a using-directive.
namespace at {
inline const size_t modelCreateTime = slot(kModel, "CreateTime");
inline const size_t modelDescription = slot(kModel, "Description");
inline const size_t modelDisplayName = slot(kModel, "DisplayName");
inline const size_t modelIsDeleted = slot(kModel, "IsDeleted");
inline const size_t modelIsReleased = slot(kModel, "IsReleased");
inline const size_t modelLocked = slot(kModel, "IsVersionLocked");
inline const size_t modelName = slot(kModel, "Name");
inline const size_t modelProject = slot(kModel, "RProjectID");
inline const size_t modelType = slot(kModel, "Type");
inline const size_t modelUpdateTime = slot(kModel, "UpdateTime");
inline const size_t modelVersion = slot(kModel, "Version");
inline const size_t folderAddVersion = slot(kFolder, "AddVersion");
inline const size_t folderModel = slot(kFolder, "T_M_EntityModelID");
inline const size_t folderParent = slot(kFolder, "T_M_FolderID");
inline const size_t tableAddVersion = slot(kTable, "AddVersion");
inline const size_t tableDelVersion = slot(kTable, "DelVersion");
inline const size_t tableInnerName = slot(kTable, "InnerName");
inline const size_t tableName = slot(kTable, "Name");
inline const size_t tableVersion = slot(kTable, "Version");
inline const size_t columnAddVersion = slot(kColumn, "AddVersion");
inline const size_t columnDelVersion = slot(kColumn, "DelVersion");
inline const size_t columnFkTable = slot(kColumn, "FkTableID");
inline const size_t columnTable = slot(kColumn, "T_M_EntityTableID");
inline const size_t columnVersion = slot(kColumn, "Version");
inline const size_t folderTableTable = slot(kFolderTable, "T_M_EntityTableID");
inline const size_t folderTableFolder = slot(kFolderTable, "T_M_FolderID");
inline const size_t modelTableModel = slot(kModelTable, "T_M_EntityModelID");
inline const size_t modelTableTable = slot(kModelTable, "T_M_EntityTableID");
inline const size_t findByParas = slot(kFindBy, "MParaList_2");
inline const size_t findBySort = slot(kFindBy, "MSortAttributeList_2");
inline const size_t findByTable = slot(kFindBy, "Mt_M_EntityTableID_2");
inline const size_t delByParas = slot(kDelBy, "MParaList_2");
inline const size_t delByTable = slot(kDelBy, "Mt_M_EntityTableID_2");
}  // namespace at

/// `name` in double quotes, as the catalog's names need no escaping.
std::string quoted(const std::string& name);

/// The key and every column of `kind` of the rows that `where` picks, in
/// key order.
std::string selectSql(const Kind& kind, const std::string& where);

/// A new row of `kind` with every column but the key.
std::string insertSql(const Kind& kind);

/// The decimal number at the start of `text`; 0 when there is none.
long long number(const std::string& text);

/// Every row that a prepared select gives, as text, the key first.
std::vector<Row> readRows(Statement& st);

/// The column keys that an interface's lists name: the first field of each
/// condition, every piece of the sort list.
std::vector<long long> namedColumns(const std::string& conditions, const std::string& sortList);

/// A find-by interface row read for the copy of its table: the column keys
/// of its condition and sort lists rewritten through `columns` (by the
/// library's own list rewrite, as the library's copies do), its table
/// `table`.
void retargetFindBy(Row& face, const ColumnMap& columns, const std::string& table);
/// The same for a delete-by interface row, which has a condition list only.
void retargetDelBy(Row& face, const ColumnMap& columns, const std::string& table);

/// The local time now in the strftime form `format`, as the copies stamp
/// rows and names.
std::string localTime(const char* format);

/// Throws unless the two files hold as many rows in each of `tables`.
void expectSameCounts(const std::string& library, const std::string& baseline,
                      const std::vector<std::string>& tables, const std::string& what);

/// Every find-by interface of the database names three columns, each a
/// column of the interface's own table.
void expectInterfacesOwnColumns(Db& db, const std::string& what);

}  // namespace catalog

// ----------------------------------------------------------- fixtures --

/// Creates a new configuration database at `dbPath` through the library
/// and makes it the current one.
void createConfigDB(const std::string& dbPath);

/// Stores `project` as the new project `name` of type 1.
void storeProject(VantorSpace::M_ProjectDAO& project, const std::string& name);

/// Adds `model` to `project` as the new model `name` of `type`.
void addModel(VantorSpace::M_ProjectDAO& project, VantorSpace::M_EntityModelDAO& model,
              const std::string& name, int type);

/// Adds `folder` to `model` as its root folder "Main".
void addRootFolder(VantorSpace::M_EntityModelDAO& model, VantorSpace::M_FolderDAO& folder);

/// "Tab" and the number in three digits: no name starts with "TR_" or holds
/// another table's name after a "_", so no table is a relation table of
/// another and none has relation columns.
std::string tableName(int n);

/// The columns of a table that fileTableWithInterface() makes.
const int kInterfaceTableColumns = 5;

/// Files the table tableName(n) in `folder` of `model` with five columns C1
/// to C5 (string, int, double, string, int) and one find-by interface
/// "FindByC1C2" naming three of them (conditions on C1 and C2, sorted by
/// C3). Returns the table's key.
int fileTableWithInterface(VantorSpace::M_FolderDAO& folder, VantorSpace::M_EntityModelDAO& model,
                           int n);

/// The model row `modelID` freshly loaded through the library; a failure or
/// no such model throws BenchError naming `step`.
std::unique_ptr<VantorSpace::M_EntityModelDAO> loadModel(int modelID, const std::string& step);

// --------------------------------------------------------------- runs --

/// Throws BenchError naming `step` when `rm` is a failure.
void check(const VantorSpace::ResultMsg& rm, const std::string& step);

double seconds(Clock::time_point from, Clock::time_point to);

/// The seconds that `work()` takes.
template <typename Work>
double timed(Work&& work)
{
    const Clock::time_point start = Clock::now();
    work();
    const Clock::time_point end = Clock::now();
    return seconds(start, end);
}

/// The best time of each side for every operation of one size.
struct Best {
    explicit Best(int operations)
        : library(static_cast<size_t>(operations)), baseline(static_cast<size_t>(operations))
    {
    }
    std::vector<double> library;
    std::vector<double> baseline;
};

/// Runs the two sides of operation `op`, the baseline first when
/// `baselineFirst`, each returning the seconds it took, and keeps the best
/// time of each (`first`: the first run, which sets it).
template <typename Library, typename Base>
void measurePair(Best& best, int op, bool first, bool baselineFirst, Library&& library,
                 Base&& baseline)
{
    const size_t i = static_cast<size_t>(op);
    double lib = 0;
    double base = 0;
    if (baselineFirst) {
        base = baseline();
        lib = library();
    } else {
        lib = library();
        base = baseline();
    }
    best.library[i] = first ? lib : std::min(best.library[i], lib);
    best.baseline[i] = first ? base : std::min(best.baseline[i], base);
}

/// Throws BenchError unless every side of every operation and size took a
/// measurable time; `sizes[i]` and `unit` ("tables") name the size of
/// `best[i]`.
void expectMeasured(const std::vector<Best>& best, const std::vector<std::string>& operations,
                    const std::vector<int>& sizes, const std::string& unit);

/// The best times of `runs` runs of `operations` at each of `sizes`. The
/// sizes take turns within each run, so that a slow spell of a shared
/// machine falls on every size rather than on one: `runOnce(i, r, best[i])`
/// is run `r` of size `i`, the first of which (r == 0) sets the best times.
/// Throws unless every time is measurable (expectMeasured, with `unit`).
template <typename RunOnce>
std::vector<Best> bestOfRuns(const std::vector<std::string>& operations,
                             const std::vector<int>& sizes, const std::string& unit, int runs,
                             RunOnce&& runOnce)
{
    std::vector<Best> best(sizes.size(), Best(static_cast<int>(operations.size())));
    for (int r = 0; r < runs; ++r) {
        for (size_t i = 0; i < best.size(); ++i) {
            runOnce(i, r, best[i]);
        }
    }
    expectMeasured(best, operations, sizes, unit);
    return best;
}

// ------------------------------------------------------------- report --

/// `value` right-aligned in `width` characters with `decimals` decimals.
std::string fixed(double value, int width, int decimals = 2);

/// `text` with blanks in front (padLeft) or behind (padRight) up to `width`
/// characters; a longer text stays as it is.
std::string padLeft(const std::string& text, size_t width);
std::string padRight(const std::string& text, size_t width);

/// The end of a report: a blank line, then a "FAILED" line of `program` for
/// each of `tooSteep` and 1, or else the line "`program`: ok: `ok`" and 0.
int verdict(const char* program, const std::vector<std::string>& tooSteep, const std::string& ok);

/// The report of operations measured at sizes that grow fourfold: library
/// over baseline for every operation and size, the growth of each side from
/// one size to the next, and the verdict, which a library growth above
/// `limit` fails. Returns the exit code.
int fourfoldReport(const char* program, const std::vector<std::string>& operations,
                   const std::vector<int>& sizes, const std::vector<Best>& results, double limit);

/// The main function of a benchmark `program`: reads the optional number
/// of runs (1 to `maxRuns`, default `defaultRuns`; else exit 64 with a
/// usage line), registers the library's classes, makes a temporary work
/// folder and returns `run(work, runs)`; a BenchError ends it with exit 2
/// and a line saying what went wrong. No run log is installed: the
/// library's silent fallback takes the entries, so nothing is written to
/// disk besides the databases.
int benchMain(int argc, char** argv, const char* program, int defaultRuns, int maxRuns,
              int (*run)(const std::filesystem::path& work, int runs));

}  // namespace vtrbench
