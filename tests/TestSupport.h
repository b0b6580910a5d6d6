// Shared helpers of the tests: temporary folders and a fresh configuration
// database set as the current one.
#pragma once

#include <string>

namespace vtrtest {

/// A new empty folder under the system's temporary folder, removed with
/// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }  ///< ends without "/"
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

/// The Windows form of a native absolute path: "C:" in front, every "/" a
/// "\" ("/tmp/x" is "C:\tmp\x").
std::string winPath(const std::string& native);

/// Writes `text` as the whole content of a file (binary).
void writeText(const std::string& nativePath, const std::string& text);

/// The whole content of a file, "" when it cannot be read.
std::string readText(const std::string& nativePath);

/// Runs one SQL text directly on a database file (for fixtures and for
/// failure injection through the real file, such as a raising trigger).
/// Returns "" on success, else SQLite's message.
std::string execSql(const std::string& dbPath, const std::string& sql);

/// The first column of the first row of a query, "" when there is none.
std::string querySql(const std::string& dbPath, const std::string& sql);

/// Every "detail" line of the query plan of `sql` on the file, one per line.
std::string queryPlan(const std::string& dbPath, const std::string& sql);

}  // namespace vtrtest

#include <gtest/gtest.h>

namespace vtrtest {

/// Registers every DAO class of the system under its class name, as a host
/// does before it calls the system.
void registerDAOClasses();

/// A fresh configuration database in a temporary folder, set as the current
/// one, with every DAO class registered.
class ConfigDBTest : public ::testing::Test {
protected:
    void SetUp() override;

    TempDir dir;     ///< the working folder
    std::string db;  ///< path of the configuration database
};

}  // namespace vtrtest
