// Shared helpers of the tests: temporary folders and a fresh configuration
// database set as the current one.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace vtrtest {

/// Decimal text of `value`.
inline std::string str(int value) { return std::to_string(value); }

inline bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

inline bool contains(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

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
/// "\" ("/tmp/x" is "C:\tmp\x"); on Windows, where the native path is a
/// Windows path already, only the separators change.
std::string winPath(const std::string& native);

/// A native name written in a test's source: GBK text on Windows, where
/// native paths are in the ANSI code page, UTF-8 elsewhere.
#ifdef _WIN32
#define VTR_NATIVE(text) text
#else
#define VTR_NATIVE(text) u8##text
#endif

/// The time zone the tests are meant for, Shanghai time (UTC+8, no daylight
/// saving): "Asia/Shanghai", or "CST-8" for the MS C runtime, which knows
/// no zone names and would read that one as UTC.
#ifdef _WIN32
constexpr const char* kShanghaiZone = "CST-8";
#else
constexpr const char* kShanghaiZone = "Asia/Shanghai";
#endif

/// Sets TZ for this process and has the C runtime read it again.
void setTimeZone(const char* tz);

/// Whether anything has the native name, a link even when it leads nowhere.
bool pathExists(const std::string& nativePath);

/// Makes the one folder at the native path; whether it was made.
bool makeDir(const std::string& nativePath);

#ifndef _WIN32
/// Makes `link` a symbolic link to `target`; whether it was made.
bool makeLink(const std::string& target, const std::string& link);
#endif

/// Writes `text` as the whole content of a file (binary).
void writeText(const std::string& nativePath, const std::string& text);

/// The whole content of a file, "" when it cannot be read.
std::string readText(const std::string& nativePath);

/// The content of a file that the library writes in text mode, read in
/// text mode: Windows' "\r\n" line ends come back as "\n".
std::string readTextMode(const std::string& nativePath);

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

#include <filesystem>
#include <memory>
#include <vector>

#include "InstanceDataModel.h"
#include "LogManager.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"

namespace vtrtest {

/// Every entry of the mode-1 run log under the current directory, in the
/// order written, without its time stamp: "[Msg]:...", "[ERROR Pos]: ...",
/// "[ERROR Msg]:...".
std::vector<std::string> runLogEntries();

/// A column of an instance table whose name and inner name are `inner`,
/// of data type `type`.
VantorSpace::MNormalColumn column(const std::string& inner, int type);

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

/// A configuration database as ConfigDBTest gives it, with the working
/// folder as current directory, a mode-1 run log installed, and a stored
/// project set as the current one; helpers build a model tree through the
/// library's own operations and read the file directly.
class ModelTreeTest : public ConfigDBTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new model of the project, stored through its own save (version 1
    /// for a new name, with its temporary folder).
    std::unique_ptr<VantorSpace::M_EntityModelDAO> newModel(const std::string& name, int type = 1);
    /// A new root folder filed in `model`.
    std::unique_ptr<VantorSpace::M_FolderDAO> newFolder(VantorSpace::M_EntityModelDAO& model,
                                                        const std::string& name);
    /// A new folder filed under `parent`.
    std::unique_ptr<VantorSpace::M_FolderDAO> subFolder(VantorSpace::M_FolderDAO& parent,
                                                        const std::string& name);
    /// A new table filed in `folder`.
    std::unique_ptr<VantorSpace::M_EntityTableDAO> newTable(VantorSpace::M_FolderDAO& folder,
                                                            const std::string& name);
    /// A new column added to `table` for the version of `model`.
    std::unique_ptr<VantorSpace::M_NormalColumnDAO> newColumn(
        VantorSpace::M_EntityTableDAO& table, VantorSpace::M_EntityModelDAO& model,
        const std::string& name, int dataType = VantorSpace::COLUMN_DATA_INT);

    /// Runs SQL on the file; fails the test on an error.
    void sql(const std::string& text);
    /// The number of rows of `table` for which `where` holds.
    int count(const std::string& table, const std::string& where = "1");

    VantorSpace::M_ProjectDAO project;  ///< the current project

private:
    std::unique_ptr<VantorSpace::LogManager> _log;
    std::filesystem::path _previousDir;
};


/// Last-write and last-access times of a file or folder: seconds since 1970
/// and, for the write, the nanoseconds beyond them as the file system keeps
/// them. `known` is false when the path names nothing.
struct FileTimes {
    bool known = false;
    time_t written = 0;
    long writtenNs = 0;
    time_t accessed = 0;
};

/// The times of the file or folder at a native path (a link not followed).
FileTimes fileTimes(const std::string& nativePath);

/// Sets the last-access and last-write times of the file or folder at a
/// native path (a link not followed); whether that worked.
bool setFileTimes(const std::string& nativePath, time_t accessed, time_t written, long nsec = 0);


/// A child's end of the pipe to its test: whole lines.
class ChildPipe {
public:
    explicit ChildPipe(intptr_t end) : _end(end) {}
    bool tell(const std::string& line);  ///< false when the test has gone

private:
    intptr_t _end;
};

/// A role in a test that another process plays, declared at namespace
/// scope. On POSIX systems the child is a fork of the test that calls
/// `body`; on Windows it is this test program started again, in which the
/// ChildRole of that name calls `body` before main. `body` gets the
/// arguments and its end of the pipe; what it returns is the exit code. The
/// child's standard output is thrown away.
struct ChildRole {
    using Body = int (*)(const std::vector<std::string>& args, ChildPipe& pipe);
    ChildRole(const char* name, Body body);
    const char* name;
    Body body;
};

/// A running child playing a role, with the pipe from it; killed when it
/// goes while still running.
class ChildProcess {
public:
    ChildProcess(const ChildRole& role, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return _process != 0; }
    /// Waits up to `timeoutMs` for output and adds the lines it completes to
    /// `lines`; false once the pipe is closed or nothing came.
    bool readSome(std::vector<std::string>& lines, int timeoutMs);
    void kill();  ///< at once, as a crash would stop it
    /// Waits for the end: the exit code, -1 when kill() stopped it.
    int wait();

private:
    intptr_t _process = 0;  ///< the process ID, or its handle on Windows
    intptr_t _pipe = -1;
    bool _killed = false;
    bool _ended = false;
    int _code = 0;
    std::string _pending;
};

}  // namespace vtrtest
