// Cost of moving rows as row text through M_EntityTableDAO, against raw
// SQLite.
//
//   row_data_bench [runs]
//
// For N = 1,000 and 10,000 rows, a fresh configuration database is built
// through the library for every run: a project, an ordinary model (type 1)
// with a table of three columns (string, int, double) and an instance file
// of it as the current work database, and a data-dictionary model (type 2)
// with a table of the same three columns, whose base data live in the
// configuration database. Four members are measured:
//
//   saveData    N new rows (first value 0) into the work database's table;
//   getData     every row back as row text, the key first;
//   importData  N base-data rows into the dictionary table, which is built
//               beside the old one ("<InnerName>_imp"), filled, the old one
//               dropped, the real one built and filled again, the side one
//               dropped: about 2N inserts;
//   exportData  every base-data row back as row text.
//
// The baseline does the same work on file copies of the very same fixture
// (taken before the first write) with prepared SQLite statements and bound
// parameters, on a connection opened like the platform layer's (WAL,
// synchronous=NORMAL, every statement in autocommit):
//
//   saveData    the row texts split at "@#@", one INSERT per row;
//   getData     one SELECT of the key and the three columns ordered by id,
//               each row joined with "@#@";
//   importData  CREATE TABLE side, INSERT each row, DROP old, CREATE real,
//               INSERT each row, DROP side;
//   exportData  one SELECT of the three columns ordered by id, joined.
//
// Each side, operation and size is measured `runs` times (default 5), on a
// fresh fixture each time, the two sizes taking turns within a run, and the
// best run counts; the two reads, which change nothing, are repeated five
// times within each run (so the best of 25 counts for them), since a read
// of 1,000 rows is short enough for a shared machine's noise to swamp it.
// Every timed call starts from cold processor caches: 1,000 rows would
// otherwise run from the cache that 10,000 rows overflow, and the growth
// would show the cache rather than the work.
//
// Only ratios are printed: library over baseline for each operation and
// size, and the growth of each side from 1,000 to 10,000 rows, which is
// about 10 for linear work. A library growth above 15 fails the run.
//
// Exit codes: 0 fine, 1 library growth above the limit, 2 the fixture or an
// operation went wrong (a readable line says what), 64 bad arguments.
#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <list>
#include <string>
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

const char* const kProgram = "row_data_bench";
const std::vector<int> kSizes = {1000, 10000};
const double kMaxLibraryGrowth = 15.0;
const int kDefaultRuns = 5;
const int kMaxRuns = 20;
/// Reads change nothing: each is repeated this many times within a run.
const int kReadRepeats = 5;
/// What evictCaches() writes: four times a 32 MiB last-level cache.
const size_t kEvictionBytes = size_t(128) << 20;
const char* const kSeparator = "@#@";

// -------------------------------------------------------------- SQLite --

std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

/// The one number that a query gives; -1 when it gives no row.
long long queryNumber(const std::string& dbPath, const std::string& sql)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    return vtrbench::queryNumber(db, sql);
}

long long rowCount(const std::string& dbPath, const std::string& table)
{
    return queryNumber(dbPath, "SELECT count(*) FROM " + quoted(table));
}

bool hasTable(const std::string& dbPath, const std::string& table)
{
    return queryNumber(dbPath, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                               "name = '" + table + "'") == 1;
}

// ------------------------------------------------------------- fixture --

/// Frees the column objects that a library member handed out.
struct OwnedColumns {
    std::list<M_NormalColumnDAO*> items;
    ~OwnedColumns() { T_deletePtrList(items); }
};

/// A model with one root folder "Main" and one table of three columns:
/// Name (string), Amount (int), Weight (double).
struct ModelWithTable {
    M_EntityModelDAO model;
    M_FolderDAO folder;
    M_EntityTableDAO table;
    M_NormalColumnDAO columns[3];

    void build(M_ProjectDAO& project, const std::string& modelName, int type,
               const std::string& tableName)
    {
        addModel(project, model, modelName, type);
        addRootFolder(model, folder);
        table._name = tableName;
        check(folder.addM_EntityTableDAO(&table), "filing the table " + tableName);
        const char* const names[3] = {"Name", "Amount", "Weight"};
        const int types[3] = {COLUMN_DATA_STRING, COLUMN_DATA_INT, COLUMN_DATA_DOUBLE};
        for (int c = 0; c < 3; ++c) {
            columns[c]._name = names[c];
            columns[c]._dataType = types[c];
            check(table.addNormalColumnDAO(&model, &columns[c], 0),
                  "adding the column " + columns[c]._name + " to " + tableName);
        }
    }

    std::list<M_NormalColumnDAO*> columnList()
    {
        return {&columns[0], &columns[1], &columns[2]};
    }
};

/// Everything one run works on, built through the library in `dir`: the
/// current configuration database with a project, an ordinary model whose
/// instance file is the current work database, and a data-dictionary
/// model; the baseline's copies of both files, taken before any row is
/// written.
struct Fixture {
    std::string configDb;       ///< native path of the configuration database
    std::string instanceDb;     ///< native path of the work database
    std::string baseConfigDb;   ///< the baseline's copy of the configuration database
    std::string baseInstanceDb; ///< the baseline's copy of the work database

    M_ProjectDAO project;
    ModelWithTable rows;  ///< ordinary model: user rows in the work database
    ModelWithTable dict;  ///< data-dictionary model: base data in the configuration DB
    M_NormalColumnDAO key;

    explicit Fixture(const std::filesystem::path& dir)
        : configDb((dir / "config.db").string()),
          instanceDb((dir / "inst" / "inst.db").string()),
          baseConfigDb((dir / "baseline-config.db").string()),
          baseInstanceDb((dir / "baseline-inst.db").string())
    {
        {
            QuietStdout quiet;
            createConfigDB(configDb);
            storeProject(project, "BenchProject");
            M_ProjectDAO::setCurrProjectID(project._ID);

            rows.build(project, "Rows", 1, "Person");
            dict.build(project, "Codes", ENTITY_MODEL_TYPE_DICTIONARY, "Code");

            check(rows.model.createInstance(winPath(dir / "inst"), "inst.db"),
                  "creating the instance file");
            check(VantorNew::setCurrentWorkDB(winPath(instanceDb), 1),
                  "opening the instance file as the work database");
        }
        key._name = "id";
        key._innerName = "id";
        key._dataType = COLUMN_DATA_INT;

        copyDatabase(configDb, baseConfigDb);
        copyDatabase(instanceDb, baseInstanceDb);
        checkEmpty(instanceDb, rows.table._innerName, "library work database");
        checkEmpty(baseInstanceDb, rows.table._innerName, "baseline work database");
        checkEmpty(configDb, dict.table._innerName, "library configuration database");
        checkEmpty(baseConfigDb, dict.table._innerName, "baseline configuration database");
    }

    /// The key "id" and the three columns: what saveData is given.
    std::list<M_NormalColumnDAO*> rowColumns()
    {
        std::list<M_NormalColumnDAO*> list = rows.columnList();
        list.push_front(&key);
        return list;
    }

    std::vector<std::string> physicalColumns(ModelWithTable& m) const
    {
        return {m.columns[0]._innerName, m.columns[1]._innerName, m.columns[2]._innerName};
    }

private:
    static void checkEmpty(const std::string& dbPath, const std::string& table,
                           const std::string& what)
    {
        if (table.empty() || !hasTable(dbPath, table)) {
            throw BenchError("fixture: the " + what + " has no table \"" + table + "\"");
        }
        const long long n = rowCount(dbPath, table);
        if (n != 0) {
            throw BenchError("fixture: table " + table + " of the " + what + " holds " +
                             std::to_string(n) + " rows before any was written");
        }
    }
};

/// N row texts of new user rows: key 0, then Name, Amount and Weight.
/// The names hold double-byte GBK characters.
std::list<std::string> newRowTexts(int n, bool withKey)
{
    std::list<std::string> texts;
    for (int i = 0; i < n; ++i) {
        const std::string number = std::to_string(i);
        texts.push_back(std::string(withKey ? "0@#@" : "") + "项目" + number + kSeparator +
                        number + kSeparator + number + ".25");
    }
    return texts;
}

// ------------------------------------------------------------- baseline --

/// The values of a row text: every piece between two separators, found from
/// the left.
std::vector<std::string> splitRowText(const std::string& text)
{
    std::vector<std::string> values;
    const size_t width = 3;  // strlen(kSeparator)
    size_t from = 0;
    for (size_t at = text.find(kSeparator); at != std::string::npos;
         at = text.find(kSeparator, from)) {
        values.push_back(text.substr(from, at - from));
        from = at + width;
    }
    values.push_back(text.substr(from));
    return values;
}

/// Every row text split and checked for its width before anything is
/// written, as the library does.
std::vector<std::vector<std::string>> splitAll(const std::list<std::string>& texts, size_t width)
{
    std::vector<std::vector<std::string>> rows;
    rows.reserve(texts.size());
    for (const std::string& text : texts) {
        rows.push_back(splitRowText(text));
        if (rows.back().size() != width) {
            throw BenchError("baseline: a row text of " + std::to_string(rows.back().size()) +
                             " values for " + std::to_string(width) + " columns");
        }
    }
    return rows;
}

std::string columnNames(const std::vector<std::string>& columns)
{
    std::string out;
    for (size_t i = 0; i < columns.size(); ++i) {
        out += (i ? ", " : "") + quoted(columns[i]);
    }
    return out;
}

std::string insertSql(const std::string& table, const std::vector<std::string>& columns)
{
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
        marks += i ? ", ?" : "?";
    }
    return "INSERT INTO " + quoted(table) + " (" + columnNames(columns) + ") VALUES (" + marks +
           ")";
}

/// A connection opened like the platform layer's: WAL, synchronous=NORMAL,
/// every statement in autocommit. Statements are prepared inside the
/// measured run.
class Baseline {
public:
    explicit Baseline(const std::string& dbPath)
        : _db(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX)
    {
        openLikePlatform(_db);
    }

    /// saveData of rows whose key is 0: one INSERT of the other values each.
    void save(const std::string& table, const std::vector<std::string>& columns,
              const std::list<std::string>& texts)
    {
        const std::vector<std::vector<std::string>> rows = splitAll(texts, columns.size() + 1);
        Statement insert(_db, insertSql(table, columns));
        for (const std::vector<std::string>& values : rows) {
            if (values.front() != "0") {
                throw BenchError("baseline: a row with key " + values.front() +
                                 " in a run of new rows");
            }
            insert.withTexts(values, 1).run();
        }
    }

    /// getData and exportData: one SELECT ordered by id, each row joined.
    void read(const std::string& table, const std::vector<std::string>& columns,
              std::list<std::string>& texts)
    {
        Statement select(_db, "SELECT " + columnNames(columns) + " FROM " + quoted(table) +
                                  " ORDER BY \"id\" ASC");
        for (select.fresh(); select.row();) {
            texts.push_back(select.joined(kSeparator));
        }
    }

    /// importData: the side table built and filled, the old one dropped, the
    /// real one built and filled, the side one dropped.
    void import(const std::string& table, const std::string& definition,
                const std::vector<std::string>& columns, const std::list<std::string>& texts)
    {
        const std::vector<std::vector<std::string>> rows = splitAll(texts, columns.size());
        const std::string side = table + "_imp";
        _db.exec("CREATE TABLE " + quoted(side) + " " + definition);
        fill(side, columns, rows);
        _db.exec("DROP TABLE " + quoted(table));
        _db.exec("CREATE TABLE " + quoted(table) + " " + definition);
        fill(table, columns, rows);
        _db.exec("DROP TABLE " + quoted(side));
    }

private:
    void fill(const std::string& table, const std::vector<std::string>& columns,
              const std::vector<std::vector<std::string>>& rows)
    {
        Statement insert(_db, insertSql(table, columns));
        for (const std::vector<std::string>& values : rows) {
            insert.withTexts(values, 0).run();
        }
    }

    Db _db;
};

/// The column definitions the platform layer gives a physical table of
/// these columns.
std::string tableDefinition(const M_NormalColumnDAO* const* columns, int n)
{
    std::string def = "(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT";
    for (int i = 0; i < n; ++i) {
        const M_NormalColumnDAO& c = *columns[i];
        const char* type = c._dataType == COLUMN_DATA_INT      ? "INTEGER"
                           : c._dataType == COLUMN_DATA_DOUBLE ? "REAL"
                           : c._dataType >= 4 && c._dataType <= 6 ? "BLOB"
                                                                 : "TEXT";
        def += ", " + quoted(c._innerName) + " " + type;
        if (!c._defaultValue.empty()) {
            std::string lit;
            for (char ch : c._defaultValue) {
                lit += ch;
                if (ch == '\'') {
                    lit += '\'';
                }
            }
            def += " DEFAULT '" + lit + "'";
        }
    }
    return def + ")";
}

// -------------------------------------------------------------- runs --

enum Operation { SAVE, GET, IMPORT, EXPORT, OPERATIONS };
const std::vector<std::string> kOperationNames = {"saveData", "getData", "importData",
                                                  "exportData"};

/// Pushes the previous call's data out of the processor caches by writing
/// every cache line of a buffer well above the size of a last-level cache.
/// Without it, a call on 1,000 rows runs from the cache that 10,000 rows
/// overflow, and the growth between them shows the cache, not the work.
void evictCaches()
{
    static std::vector<unsigned char> buffer(kEvictionBytes);
    static unsigned char round = 0;
    ++round;
    for (size_t i = 0; i < buffer.size(); i += 64) {
        buffer[i] = static_cast<unsigned char>(buffer[i] + round);
    }
    // Read one line back through a volatile so that the writes stay.
    volatile unsigned char sink = buffer[static_cast<size_t>(round) * 64 % buffer.size()];
    (void)sink;
}

/// Times `work`, a call of one side, from cold processor caches.
template <typename Work>
double timedCold(Work&& work)
{
    evictCaches();
    return timed(work);
}

/// measurePair() of the two calls `library` and `baseline`, each timed
/// from cold processor caches.
template <typename Library, typename Base>
void measureCold(Best& best, Operation op, bool first, bool baselineFirst, Library&& library,
                 Base&& baseline)
{
    measurePair(
        best, op, first, baselineFirst, [&] { return timedCold(library); },
        [&] { return timedCold(baseline); });
}

void expectRows(const std::string& dbPath, const std::string& table, long long expected,
                const std::string& what)
{
    if (!hasTable(dbPath, table)) {
        throw BenchError(what + ": table " + table + " is missing");
    }
    const long long n = rowCount(dbPath, table);
    if (n != expected) {
        throw BenchError(what + ": table " + table + " holds " + std::to_string(n) +
                         " rows, expected " + std::to_string(expected));
    }
}

void expectSameTexts(const std::list<std::string>& library, const std::list<std::string>& baseline,
                     size_t expected, const std::string& what)
{
    if (library.size() != expected || baseline.size() != expected) {
        throw BenchError(what + ": the library read " + std::to_string(library.size()) +
                         " rows, the baseline " + std::to_string(baseline.size()) +
                         ", expected " + std::to_string(expected));
    }
    auto b = baseline.begin();
    size_t number = 1;
    for (auto l = library.begin(); l != library.end(); ++l, ++b, ++number) {
        if (*l != *b) {
            throw BenchError(what + ": row " + std::to_string(number) + " reads \"" + *l +
                             "\" through the library, \"" + *b + "\" through the baseline");
        }
    }
}

void expectColumns(const std::list<M_NormalColumnDAO*>& got, const std::vector<std::string>& want,
                   const std::string& what)
{
    std::vector<std::string> names;
    for (const M_NormalColumnDAO* c : got) {
        names.push_back(c->_innerName);
    }
    if (names != want) {
        std::string list;
        for (const std::string& n : names) {
            list += (list.empty() ? "" : ", ") + n;
        }
        throw BenchError(what + ": the library handed out the columns [" + list + "]");
    }
}

/// The row texts of one size: new user rows (key 0) and base-data rows.
struct RowTexts {
    int n;
    std::list<std::string> userRows;
    std::list<std::string> baseRows;
};

/// One run of every operation on a fresh fixture of `rows.n` rows; the best
/// time of each side and operation is kept in `best` (`first`: the first
/// run, which sets it). Which side goes first alternates with `r`.
void runOnce(const std::filesystem::path& work, const RowTexts& rows, int r, bool first,
             Best& best)
{
    const int n = rows.n;
    const std::list<std::string>& userRows = rows.userRows;
    const std::list<std::string>& baseRows = rows.baseRows;
    const size_t count = static_cast<size_t>(n);
    const std::string size = std::to_string(n) + " rows";
    TempDir dir(work);
    Fixture fx(dir.path());
    const bool baselineFirst = r % 2 == 0;
    Baseline userSide(fx.baseInstanceDb);
    Baseline dictSide(fx.baseConfigDb);
    const std::string userTable = fx.rows.table._innerName;
    const std::string dictTable = fx.dict.table._innerName;
    const std::vector<std::string> userColumns = fx.physicalColumns(fx.rows);
    const std::vector<std::string> dictColumns = fx.physicalColumns(fx.dict);
    std::vector<std::string> userColumnsWithKey = userColumns;
    userColumnsWithKey.insert(userColumnsWithKey.begin(), "id");

    // saveData: N new rows.
    ResultMsg rm;
    measureCold(
        best, SAVE, first, baselineFirst,
        [&] { rm = fx.rows.table.saveData(fx.rowColumns(), userRows); },
        [&] { userSide.save(userTable, userColumns, userRows); });
    check(rm, "library: saveData of " + size);
    expectRows(fx.instanceDb, userTable, n, "library saveData of " + size);
    expectRows(fx.baseInstanceDb, userTable, n, "baseline saveData of " + size);
    if (queryNumber(fx.instanceDb, "SELECT max(\"id\") FROM " + quoted(userTable)) != n) {
        throw BenchError("library saveData of " + size + ": the keys are not 1 to " +
                         std::to_string(n));
    }

    // getData: every row back, the key first. A read changes nothing,
    // so it is repeated within the run.
    for (int k = 0; k < kReadRepeats; ++k) {
        OwnedColumns columns;
        std::list<std::string> library;
        std::list<std::string> baseline;
        measureCold(
            best, GET, first && k == 0, (r + k) % 2 == 0,
            [&] { rm = fx.rows.table.getData(columns.items, library); },
            [&] { userSide.read(userTable, userColumnsWithKey, baseline); });
        check(rm, "library: getData of " + size);
        expectColumns(columns.items, userColumnsWithKey, "library getData of " + size);
        expectSameTexts(library, baseline, count, "getData of " + size);
    }
    expectRows(fx.instanceDb, userTable, n, "library getData of " + size);

    // importData: N base-data rows, built beside the old table first.
    const M_NormalColumnDAO* const dictObjects[3] = {&fx.dict.columns[0], &fx.dict.columns[1],
                                                     &fx.dict.columns[2]};
    const std::string definition = tableDefinition(dictObjects, 3);
    measureCold(
        best, IMPORT, first, baselineFirst,
        [&] { rm = fx.dict.table.importData(fx.dict.columnList(), baseRows); },
        [&] { dictSide.import(dictTable, definition, dictColumns, baseRows); });
    check(rm, "library: importData of " + size);
    expectRows(fx.configDb, dictTable, n, "library importData of " + size);
    expectRows(fx.baseConfigDb, dictTable, n, "baseline importData of " + size);
    for (const std::string& db : {fx.configDb, fx.baseConfigDb}) {
        if (hasTable(db, dictTable + "_imp")) {
            throw BenchError("importData of " + size + " left the side table " + dictTable +
                             "_imp behind in " + db);
        }
    }

    // exportData: every base-data row back, repeated like getData.
    for (int k = 0; k < kReadRepeats; ++k) {
        OwnedColumns columns;
        std::list<std::string> library;
        std::list<std::string> baseline;
        measureCold(
            best, EXPORT, first && k == 0, (r + k) % 2 == 0,
            [&] { rm = fx.dict.table.exportData(columns.items, library); },
            [&] { dictSide.read(dictTable, dictColumns, baseline); });
        check(rm, "library: exportData of " + size);
        expectColumns(columns.items, dictColumns, "library exportData of " + size);
        expectSameTexts(library, baseline, count, "exportData of " + size);
        expectSameTexts(library, baseRows, count,
                        "exportData against the imported rows of " + size);
    }
    expectRows(fx.configDb, dictTable, n, "library exportData of " + size);
}

/// The best of `runs` fresh fixtures for each size, side and operation, the
/// sizes in turn.
std::vector<Best> measure(const std::filesystem::path& work, int runs)
{
    std::vector<RowTexts> texts;
    for (int n : kSizes) {
        texts.push_back({n, newRowTexts(n, true), newRowTexts(n, false)});
    }
    return bestOfRuns(kOperationNames, kSizes, "rows", runs, [&](size_t i, int r, Best& best) {
        runOnce(work, texts[i], r, r == 0, best);
    });
}

int runBench(const std::filesystem::path& work, int runs)
{
    std::cout << kProgram << ": M_EntityTableDAO row data as row text, N rows of a table of 3 "
                             "columns (string, int, double)\n"
              << "  saveData/getData: user rows in an instance file (the current work database)\n"
              << "  importData/exportData: base data of a data-dictionary table in the "
                 "configuration database\n"
              << "baseline: prepared SQLite statements with bound parameters doing the same work "
                 "on copies of the same fixture\n"
              << "          (journal_mode=WAL, synchronous=NORMAL, autocommit, as the platform "
                 "layer; importData as CREATE side,\n"
              << "          INSERT each, DROP old, CREATE real, INSERT each, DROP side)\n"
              << "best of " << runs << " runs per side, operation and size, fresh fixture each "
              << "run, sizes in turn\n"
              << "          (getData and exportData: best of " << kReadRepeats
              << " reads in each run); every timed call from cold processor caches; "
              << "ratios only\n\n";

    const std::vector<Best> results = measure(work, runs);

    std::cout << "operation        N  library/baseline\n";
    for (int op = 0; op < OPERATIONS; ++op) {
        for (size_t i = 0; i < results.size(); ++i) {
            std::cout << padRight(kOperationNames[op], 10)
                      << padLeft(std::to_string(kSizes[i]), 7)
                      << fixed(results[i].library[op] / results[i].baseline[op], 18) << "\n";
        }
    }

    const std::string step = std::to_string(kSizes[0]) + "->" + std::to_string(kSizes[1]);
    std::cout << "\ngrowth " << padRight(step, 11) << " library  baseline\n";
    std::vector<std::string> tooSteep;
    for (int op = 0; op < OPERATIONS; ++op) {
        const double library = results[1].library[op] / results[0].library[op];
        const double baseline = results[1].baseline[op] / results[0].baseline[op];
        std::cout << padRight(kOperationNames[op], 17) << fixed(library, 9) << fixed(baseline, 10)
                  << "\n";
        if (library > kMaxLibraryGrowth) {
            tooSteep.push_back(std::string("library growth of ") + kOperationNames[op] + " " +
                               step + " is " + fixed(library, 0, 1) + ", above the limit of " +
                               fixed(kMaxLibraryGrowth, 0, 0) + " (linear is about " +
                               std::to_string(kSizes[1] / kSizes[0]) + ")");
        }
    }
    return verdict(kProgram, tooSteep,
                   "library growth within " + fixed(kMaxLibraryGrowth, 0, 0) +
                       " for every operation");
}

}  // namespace

int main(int argc, char** argv)
{
    return benchMain(argc, argv, kProgram, kDefaultRuns, kMaxRuns, runBench);
}
