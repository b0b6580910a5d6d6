#include "BenchSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_NormalColumnDAO.h"
#include "MetaDAORegistry.h"
#include "VantorNew.h"

namespace vtrbench {

TempDir::TempDir(const std::filesystem::path& parent)
{
    std::string tmpl = (parent / "vtrbench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) {
        throw BenchError("cannot create a temporary folder under " + parent.string());
    }
    _path = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

QuietStdout::QuietStdout()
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

QuietStdout::~QuietStdout()
{
    std::cout.flush();
    std::fflush(stdout);
    if (_saved >= 0) {
        dup2(_saved, STDOUT_FILENO);
        close(_saved);
    }
}

std::string winPath(const std::filesystem::path& native)
{
    std::string out = "C:" + native.string();
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

Db::Db(const std::string& path, int flags)
{
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        std::string msg = _db ? sqlite3_errmsg(_db) : "cannot open";
        sqlite3_close_v2(_db);
        throw BenchError("opening " + path + ": " + msg);
    }
    sqlite3_busy_timeout(_db, 5000);
}

Db::~Db()
{
    sqlite3_close_v2(_db);
}

void Db::exec(const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(_db);
        sqlite3_free(err);
        throw BenchError(sql + ": " + msg);
    }
}

Statement::Statement(Db& db, const std::string& sql) : _db(db.get()), _sql(sql)
{
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &_stmt, nullptr) != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(_db);
        sqlite3_finalize(_stmt);
        throw BenchError("preparing " + sql + ": " + msg);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(_stmt);
}

Statement& Statement::fresh()
{
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
    return *this;
}

Statement& Statement::with(std::initializer_list<long long> params)
{
    fresh();
    int index = 1;
    for (long long p : params) {
        sqlite3_bind_int64(_stmt, index++, p);
    }
    return *this;
}

Statement& Statement::withTexts(const std::vector<std::string>& values, size_t first)
{
    fresh();
    int index = 1;
    for (size_t i = first; i < values.size(); ++i) {
        const std::string& v = values[i];
        sqlite3_bind_text(_stmt, index++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

bool Statement::row()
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

void Statement::run()
{
    while (row()) {
    }
}

long long Statement::integer(int column)
{
    return sqlite3_column_int64(_stmt, column);
}

std::string Statement::text(int column)
{
    const unsigned char* t = sqlite3_column_text(_stmt, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

void Statement::readAll(std::vector<std::string>& out)
{
    const int n = sqlite3_column_count(_stmt);
    out.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<size_t>(i)] = text(i);
    }
}

std::string Statement::joined(const char* separator)
{
    std::string out;
    const int n = sqlite3_column_count(_stmt);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            out += separator;
        }
        const int type = sqlite3_column_type(_stmt, i);
        if (type == SQLITE_NULL || type == SQLITE_BLOB) {
            continue;
        }
        const unsigned char* t = sqlite3_column_text(_stmt, i);
        const int bytes = sqlite3_column_bytes(_stmt, i);
        if (t != nullptr) {
            out.append(reinterpret_cast<const char*>(t), static_cast<size_t>(bytes));
        }
    }
    return out;
}

namespace {

/// Folds the write-ahead log of `dbPath` into the database file; `when`
/// goes into the failure text after the path.
void checkpoint(const std::string& dbPath, const char* when)
{
    Db db(dbPath, SQLITE_OPEN_READWRITE);
    Statement st(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (!st.row() || st.integer(0) != 0) {
        throw BenchError("checkpointing " + dbPath + when + " did not complete");
    }
}

}  // namespace

void copyDatabase(const std::string& from, const std::string& to)
{
    checkpoint(from, " before the copy");
    std::error_code ec;
    std::filesystem::copy_file(from, to, ec);
    if (ec) {
        throw BenchError("copying " + from + " to " + to + ": " + ec.message());
    }
}

void foldLog(const std::string& dbPath)
{
    checkpoint(dbPath, "");
}

void openLikePlatform(Db& db)
{
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA synchronous=NORMAL");
}

long long queryNumber(Db& db, const std::string& sql, std::initializer_list<long long> params)
{
    Statement st(db, sql);
    st.with(params);
    const long long n = st.row() ? st.integer(0) : -1;
    st.fresh();
    return n;
}

long long queryNumber(Db& db, const std::string& sql, const std::vector<std::string>& texts)
{
    Statement st(db, sql);
    st.withTexts(texts, 0);
    const long long n = st.row() ? st.integer(0) : -1;
    st.fresh();
    return n;
}

namespace catalog {

size_t slot(const Kind& kind, const char* column)
{
    for (size_t i = 0; i < kind.columns.size(); ++i) {
        if (kind.columns[i] == column) {
            return i + 1;
        }
    }
    throw BenchError(std::string("no column ") + column + " in " + kind.table);
}

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

std::string selectSql(const Kind& kind, const std::string& where)
{
    std::string sql = "SELECT \"id\"";
    for (const std::string& c : kind.columns) {
        sql += ", " + quoted(c);
    }
    return sql + " FROM " + quoted(kind.table) + " WHERE " + where + " ORDER BY \"id\" ASC";
}

std::string insertSql(const Kind& kind)
{
    std::string names;
    std::string marks;
    for (size_t i = 0; i < kind.columns.size(); ++i) {
        names += (i ? ", " : "") + quoted(kind.columns[i]);
        marks += i ? ", ?" : "?";
    }
    return "INSERT INTO " + quoted(kind.table) + " (" + names + ") VALUES (" + marks + ")";
}

long long number(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::vector<Row> readRows(Statement& st)
{
    std::vector<Row> rows;
    while (st.row()) {
        rows.emplace_back();
        st.readAll(rows.back());
    }
    return rows;
}

std::vector<long long> namedColumns(const std::string& conditions, const std::string& sortList)
{
    std::vector<long long> ids;
    size_t begin = 0;
    while (!conditions.empty()) {
        const size_t end = conditions.find('#', begin);
        const std::string condition = conditions.substr(begin, end - begin);
        if (!condition.empty()) {
            ids.push_back(number(condition.substr(0, condition.find(','))));
        }
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    begin = 0;
    while (!sortList.empty()) {
        const size_t end = sortList.find(',', begin);
        ids.push_back(number(sortList.substr(begin, end - begin)));
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    return ids;
}

void retargetFindBy(Row& face, const ColumnMap& columns, const std::string& table)
{
    using VantorSpace::M_FindByInterfaceDAO;
    face[at::findByParas] =
        M_FindByInterfaceDAO::rewriteParaListIDs(face[at::findByParas], columns);
    face[at::findBySort] = M_FindByInterfaceDAO::rewriteSortListIDs(face[at::findBySort], columns);
    face[at::findByTable] = table;
}

void retargetDelBy(Row& face, const ColumnMap& columns, const std::string& table)
{
    face[at::delByParas] =
        VantorSpace::M_FindByInterfaceDAO::rewriteParaListIDs(face[at::delByParas], columns);
    face[at::delByTable] = table;
}

std::string localTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

namespace {

/// Row counts of `tables` in a database file.
std::vector<long long> rowCounts(const std::string& dbPath, const std::vector<std::string>& tables)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    std::vector<long long> counts;
    for (const std::string& table : tables) {
        counts.push_back(queryNumber(db, "SELECT count(*) FROM " + quoted(table)));
    }
    return counts;
}

}  // namespace

void expectSameCounts(const std::string& library, const std::string& baseline,
                      const std::vector<std::string>& tables, const std::string& what)
{
    const std::vector<long long> a = rowCounts(library, tables);
    const std::vector<long long> b = rowCounts(baseline, tables);
    std::string differences;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            differences += (differences.empty() ? "" : ", ") + tables[i] + " " +
                           std::to_string(a[i]) + " against " + std::to_string(b[i]);
        }
    }
    if (!differences.empty()) {
        throw BenchError(what + ": the library's and the baseline's files differ in rows (" +
                         differences + ")");
    }
}

void expectInterfacesOwnColumns(Db& db, const std::string& what)
{
    Statement faces(db, "SELECT \"id\", \"Mt_M_EntityTableID_2\", \"MParaList_2\", "
                        "\"MSortAttributeList_2\" FROM \"T_M_FindByInterface_2\"");
    Statement owned(db, "SELECT count(*) FROM \"T_M_NormalColumn\" WHERE \"id\" = ? AND "
                        "\"T_M_EntityTableID\" = ?");
    for (faces.fresh(); faces.row();) {
        const std::string face = "interface " + std::to_string(faces.integer(0));
        const long long table = faces.integer(1);
        const std::vector<long long> ids = namedColumns(faces.text(2), faces.text(3));
        if (ids.size() != 3) {
            throw BenchError(what + ": " + face + " names " + std::to_string(ids.size()) +
                             " columns, expected 3");
        }
        for (long long id : ids) {
            const bool ownColumn = owned.with({id, table}).row() && owned.integer(0) == 1;
            owned.fresh();
            if (!ownColumn) {
                throw BenchError(what + ": " + face + " names column " + std::to_string(id) +
                                 ", which is no column of its table " + std::to_string(table));
            }
        }
    }
}

}  // namespace catalog

void createConfigDB(const std::string& dbPath)
{
    check(VantorSpace::VantorNew::createVtrConfigDB(dbPath), "creating " + dbPath);
    check(VantorSpace::VantorNew::setCurrVtrConfigDB(dbPath), "opening " + dbPath);
}

void storeProject(VantorSpace::M_ProjectDAO& project, const std::string& name)
{
    project._name = name;
    project._type = 1;
    check(project.save(0), "storing the project " + name);
}

void addModel(VantorSpace::M_ProjectDAO& project, VantorSpace::M_EntityModelDAO& model,
              const std::string& name, int type)
{
    model._name = name;
    model._type = type;
    check(project.addEntityModel(&model, 0), "adding the model " + name);
}

void addRootFolder(VantorSpace::M_EntityModelDAO& model, VantorSpace::M_FolderDAO& folder)
{
    folder._name = "Main";
    check(model.addM_FolderDAO(&folder, 0), "adding the root folder of " + model._name);
}

std::string tableName(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "Tab%03d", n);
    return buf;
}

int fileTableWithInterface(VantorSpace::M_FolderDAO& folder, VantorSpace::M_EntityModelDAO& model,
                           int n)
{
    using namespace VantorSpace;
    const int types[kInterfaceTableColumns] = {COLUMN_DATA_STRING, COLUMN_DATA_INT,
                                               COLUMN_DATA_DOUBLE, COLUMN_DATA_STRING,
                                               COLUMN_DATA_INT};
    M_EntityTableDAO table;
    table._name = tableName(n);
    check(folder.addM_EntityTableDAO(&table), "filing table " + table._name);
    M_NormalColumnDAO columns[kInterfaceTableColumns];
    for (int c = 0; c < kInterfaceTableColumns; ++c) {
        columns[c]._name = "C" + std::to_string(c + 1);
        columns[c]._dataType = types[c];
        check(table.addNormalColumnDAO(&model, &columns[c], 0),
              "adding column " + columns[c]._name + " to " + table._name);
    }
    M_FindByInterfaceDAO face;
    face._name = "FindByC1C2";
    face._type = 1;
    face._paraList = std::to_string(columns[0]._ID) + ",=,and#" + std::to_string(columns[1]._ID) +
                     ",like";
    face._sortAttributeList = std::to_string(columns[2]._ID);
    check(table.addFindByInterfaceDAO(&face, 0), "adding the interface of " + table._name);
    return table._ID;
}

std::unique_ptr<VantorSpace::M_EntityModelDAO> loadModel(int modelID, const std::string& step)
{
    VantorSpace::M_EntityModelDAO* found = nullptr;
    check(VantorSpace::M_EntityModelDAO::FindByID(modelID, found), step);
    std::unique_ptr<VantorSpace::M_EntityModelDAO> model(found);
    if (!model) {
        throw BenchError(step + ": model " + std::to_string(modelID) + " not found");
    }
    return model;
}

void check(const VantorSpace::ResultMsg& rm, const std::string& step)
{
    if (rm.rCode != VantorSpace::RUN_SUCCESS) {
        throw BenchError(step + " failed (rCode " + std::to_string(rm.rCode) + "): " + rm.rMsg);
    }
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void expectMeasured(const std::vector<Best>& best, const std::vector<std::string>& operations,
                    const std::vector<int>& sizes, const std::string& unit)
{
    for (size_t i = 0; i < best.size(); ++i) {
        for (size_t op = 0; op < operations.size(); ++op) {
            if (best[i].library[op] <= 0 || best[i].baseline[op] <= 0) {
                throw BenchError(operations[op] + " of " + std::to_string(sizes[i]) + " " + unit +
                                 " took no measurable time");
            }
        }
    }
}

std::string fixed(double value, int width, int decimals)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
    return buf;
}

int benchMain(int argc, char** argv, const char* program, int defaultRuns, int maxRuns,
              int (*run)(const std::filesystem::path& work, int runs))
{
    int runs = defaultRuns;
    if (argc > 2) {
        std::cerr << "usage: " << program << " [runs]\n";
        return 64;
    }
    if (argc == 2) {
        char* end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || n < 1 || n > maxRuns) {
            std::cerr << program << ": runs must be a number from 1 to " << maxRuns << "\n";
            return 64;
        }
        runs = static_cast<int>(n);
    }
    try {
        VantorSpace::registerMetaDAOClasses();
        TempDir work(std::filesystem::temp_directory_path());
        return run(work.path(), runs);
    } catch (const BenchError& e) {
        std::cerr << program << ": FAILED: " << e.what() << "\n";
        return 2;
    }
}

std::string padLeft(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(const std::string& text, size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

int verdict(const char* program, const std::vector<std::string>& tooSteep, const std::string& ok)
{
    std::cout << "\n";
    if (!tooSteep.empty()) {
        for (const std::string& line : tooSteep) {
            std::cout << program << ": FAILED: " << line << "\n";
        }
        return 1;
    }
    std::cout << program << ": ok: " << ok << "\n";
    return 0;
}

int fourfoldReport(const char* program, const std::vector<std::string>& operations,
                   const std::vector<int>& sizes, const std::vector<Best>& results, double limit)
{
    std::cout << "operation      N  library/baseline\n";
    for (size_t op = 0; op < operations.size(); ++op) {
        for (size_t i = 0; i < results.size(); ++i) {
            std::cout << padRight(operations[op], 9) << padLeft(std::to_string(sizes[i]), 6)
                      << fixed(results[i].library[op] / results[i].baseline[op], 18) << "\n";
        }
    }

    std::cout << "\ngrowth from N to 4N    library  baseline\n";
    std::vector<std::string> tooSteep;
    for (size_t op = 0; op < operations.size(); ++op) {
        for (size_t i = 0; i + 1 < results.size(); ++i) {
            const double library = results[i + 1].library[op] / results[i].library[op];
            const double baseline = results[i + 1].baseline[op] / results[i].baseline[op];
            const std::string step = std::to_string(sizes[i]) + "->" + std::to_string(sizes[i + 1]);
            std::cout << padRight(operations[op], 9) << padLeft(step, 11) << fixed(library, 10)
                      << fixed(baseline, 10) << "\n";
            if (library > limit) {
                tooSteep.push_back("library growth of " + operations[op] + " " + step + " is " +
                                   fixed(library, 0, 2) + ", above the limit of " +
                                   fixed(limit, 0, 1) + " (linear is about 4)");
            }
        }
    }
    return verdict(program, tooSteep,
                   "library growth within " + fixed(limit, 0, 1) + " for every operation and step");
}

}  // namespace vtrbench
