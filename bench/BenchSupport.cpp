#include "BenchSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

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

std::string fixed(double value, int width, int decimals)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
    return buf;
}

int benchMain(int argc, char** argv, const char* program, int defaultRuns, int maxRuns,
              int (*run)(int runs))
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
        return run(runs);
    } catch (const BenchError& e) {
        std::cerr << program << ": FAILED: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace vtrbench
