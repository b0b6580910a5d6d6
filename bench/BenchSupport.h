// What the benchmark programs share: temporary folders, quiet standard
// output while fixtures are built, Windows-form paths, a small SQLite layer
// for the baselines (connections opened by the bench itself, statements
// reset before every use) and the checks and number formats of the report.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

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

/// Throws BenchError naming `step` when `rm` is a failure.
void check(const VantorSpace::ResultMsg& rm, const std::string& step);

double seconds(Clock::time_point from, Clock::time_point to);

/// `value` right-aligned in `width` characters with `decimals` decimals.
std::string fixed(double value, int width, int decimals = 2);

/// The main function of a benchmark `program`: reads the optional number
/// of runs (1 to `maxRuns`, default `defaultRuns`; else exit 64 with a
/// usage line), then returns `run(runs)`; a BenchError ends it with exit 2
/// and a line saying what went wrong.
int benchMain(int argc, char** argv, const char* program, int defaultRuns, int maxRuns,
              int (*run)(int runs));

}  // namespace vtrbench
