#include "TestSupport.h"

#include <sqlite3.h>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "VtrNativeFiles.h"

namespace vtrtest {

TempDir::TempDir()
{
    namespace fs = std::filesystem;
    const std::string base = vtrwin::fromFsPath(fs::temp_directory_path());
    std::random_device random;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "vtrtest-";
        for (int i = 0; i < 8; ++i) {
            name += letters[random() % (sizeof letters - 1)];
        }
        std::string path = base;
        if (!path.empty() && !vtrwin::isSeparator(path.back())) {
            path += '/';
        }
        path += name;
        std::error_code ec;
        if (fs::create_directory(vtrwin::fsPath(path), ec)) {
            _path = path;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(vtrwin::fsPath(_path), ec);
}

std::string winPath(const std::string& native)
{
#ifdef _WIN32
    std::string out = native;  // a Windows path already, drive and all
#else
    std::string out = "C:" + native;
#endif
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

void setTimeZone(const char* tz)
{
#ifdef _WIN32
    _putenv_s("TZ", tz);
    _tzset();
#else
    setenv("TZ", tz, 1);
    tzset();
#endif
}

bool pathExists(const std::string& nativePath)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(vtrwin::fsPath(nativePath), ec));
}

bool makeDir(const std::string& nativePath)
{
    std::error_code ec;
    return std::filesystem::create_directory(vtrwin::fsPath(nativePath), ec);
}

#ifndef _WIN32
bool makeLink(const std::string& target, const std::string& link)
{
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
    return !ec;
}
#endif

void writeText(const std::string& nativePath, const std::string& text)
{
    std::ofstream(nativePath, std::ios::binary) << text;
}

std::string readText(const std::string& nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string readTextMode(const std::string& nativePath)
{
    std::ifstream in(nativePath);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string execSql(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(vtrwin::sqliteFileName(dbPath).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return msg;
    }
    sqlite3_busy_timeout(db, 5000);
    char* err = nullptr;
    std::string msg;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        msg = err ? err : "error";
    }
    sqlite3_free(err);
    sqlite3_close(db);
    return msg;
}

std::string querySql(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(vtrwin::sqliteFileName(dbPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::string queryPlan(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string plan;
    if (sqlite3_open_v2(vtrwin::sqliteFileName(dbPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string explain = "EXPLAIN QUERY PLAN " + sql;
        if (sqlite3_prepare_v2(db, explain.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 3);
                plan += std::string(t ? reinterpret_cast<const char*>(t) : "") + "\n";
            }
        } else {
            plan = std::string("prepare failed: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return plan;
}

}  // namespace vtrtest

#include "DAO.h"
#include "MetaDAORegistry.h"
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
#include "VtrWinApi.h"

namespace vtrtest {

std::vector<std::string> runLogEntries()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(vtrwin::fsPath(vtrwin::nativePath(".\\DB_Log")), ec)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> entries;
    for (const fs::path& file : files) {
        // The log is written in text mode ("\r\n" on Windows): read it so.
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(": [");
            if (at != std::string::npos) {
                entries.push_back(line.substr(at + 2));
            }
        }
    }
    return entries;
}

VantorSpace::MNormalColumn column(const std::string& inner, int type)
{
    VantorSpace::MNormalColumn c;
    c.name = inner;
    c.innerName = inner;
    c.dataType = type;
    return c;
}

void registerDAOClasses()
{
    VantorSpace::registerMetaDAOClasses();
}

void ConfigDBTest::SetUp()
{
    db = dir.file("config.db");
    VantorSpace::ResultMsg rm = VantorSpace::VantorNew::createVtrConfigDB(db);
    ASSERT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    rm = VantorSpace::VantorNew::setCurrVtrConfigDB(db);
    ASSERT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    registerDAOClasses();
}

void ModelTreeTest::SetUp()
{
    ConfigDBTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    _previousDir = std::filesystem::current_path();
    std::filesystem::current_path(vtrwin::fsPath(dir.path()));
    _log.reset(new VantorSpace::LogManager(1));
    VantorSpace::VantorNew::setLOGGER(_log.get());
    project._name = "P";
    const VantorSpace::ResultMsg rm = project.save(0);
    ASSERT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    VantorSpace::M_ProjectDAO::setCurrProjectID(project._ID);
}

void ModelTreeTest::TearDown()
{
    VantorSpace::VantorNew::setLOGGER(nullptr);
    _log.reset();
    if (!_previousDir.empty()) {
        std::filesystem::current_path(_previousDir);
    }
}

std::unique_ptr<VantorSpace::M_EntityModelDAO> ModelTreeTest::newModel(const std::string& name,
                                                                       int type)
{
    auto model = std::make_unique<VantorSpace::M_EntityModelDAO>();
    model->_name = name;
    model->_type = type;
    const VantorSpace::ResultMsg rm = project.addEntityModel(model.get(), 0);
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return model;
}

std::unique_ptr<VantorSpace::M_FolderDAO> ModelTreeTest::newFolder(
    VantorSpace::M_EntityModelDAO& model, const std::string& name)
{
    auto folder = std::make_unique<VantorSpace::M_FolderDAO>();
    folder->_name = name;
    const VantorSpace::ResultMsg rm = model.addM_FolderDAO(folder.get(), 0);
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return folder;
}

std::unique_ptr<VantorSpace::M_FolderDAO> ModelTreeTest::subFolder(VantorSpace::M_FolderDAO& parent,
                                                                  const std::string& name)
{
    auto folder = std::make_unique<VantorSpace::M_FolderDAO>();
    folder->_name = name;
    const VantorSpace::ResultMsg rm = parent.addM_SubFolderDAO(folder.get(), 0);
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return folder;
}

std::unique_ptr<VantorSpace::M_EntityTableDAO> ModelTreeTest::newTable(
    VantorSpace::M_FolderDAO& folder, const std::string& name)
{
    auto table = std::make_unique<VantorSpace::M_EntityTableDAO>();
    table->_name = name;
    const VantorSpace::ResultMsg rm = folder.addM_EntityTableDAO(table.get());
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return table;
}

std::unique_ptr<VantorSpace::M_NormalColumnDAO> ModelTreeTest::newColumn(
    VantorSpace::M_EntityTableDAO& table, VantorSpace::M_EntityModelDAO& model,
    const std::string& name, int dataType)
{
    auto column = std::make_unique<VantorSpace::M_NormalColumnDAO>();
    column->_name = name;
    column->_dataType = dataType;
    const VantorSpace::ResultMsg rm = table.addNormalColumnDAO(&model, column.get(), 0);
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return column;
}

void ModelTreeTest::sql(const std::string& text)
{
    ASSERT_EQ(execSql(db, text), "") << text;
}

int ModelTreeTest::count(const std::string& table, const std::string& where)
{
    return std::stoi(querySql(db, "SELECT COUNT(*) FROM \"" + table + "\" WHERE " + where));
}



#ifdef _WIN32

namespace {

/// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
const long long kTicksBefore1970 = 116444736000000000LL;

FILETIME fileTimeOf(time_t sec, long nsec)
{
    const unsigned long long ticks =
        static_cast<unsigned long long>(static_cast<long long>(sec) * 10000000 + nsec / 100 +
                                        kTicksBefore1970);
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    t.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return t;
}

/// Seconds since 1970 and the 100-nanosecond rest, rounded down.
void splitTime(const FILETIME& t, time_t& sec, long& rest)
{
    const long long ticks =
        static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) -
        kTicksBefore1970;
    long long s = ticks / 10000000;
    long long r = ticks % 10000000;
    if (r < 0) {
        r += 10000000;
        --s;
    }
    sec = static_cast<time_t>(s);
    rest = static_cast<long>(r);
}

}  // namespace

FileTimes fileTimes(const std::string& nativePath)
{
    FileTimes times;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(vtrwin::fsPath(nativePath).c_str(), GetFileExInfoStandard, &data)) {
        return times;
    }
    long rest = 0;
    splitTime(data.ftLastWriteTime, times.written, rest);
    times.writtenNs = rest * 100;
    splitTime(data.ftLastAccessTime, times.accessed, rest);
    times.known = true;
    return times;
}

bool setFileTimes(const std::string& nativePath, time_t accessed, time_t written, long nsec)
{
    HANDLE h = CreateFileW(vtrwin::fsPath(nativePath).c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const FILETIME a = fileTimeOf(accessed, nsec);
    const FILETIME w = fileTimeOf(written, nsec);
    const BOOL set = SetFileTime(h, nullptr, &a, &w);
    CloseHandle(h);
    return set != FALSE;
}

#else

FileTimes fileTimes(const std::string& nativePath)
{
    FileTimes times;
    struct stat st {};
    if (lstat(nativePath.c_str(), &st) != 0) {
        return times;
    }
    times.known = true;
    times.written = st.st_mtim.tv_sec;
    times.writtenNs = st.st_mtim.tv_nsec;
    times.accessed = st.st_atim.tv_sec;
    return times;
}

bool setFileTimes(const std::string& nativePath, time_t accessed, time_t written, long nsec)
{
    const timespec ts[2] = {{accessed, nsec}, {written, nsec}};
    return utimensat(AT_FDCWD, nativePath.c_str(), ts, AT_SYMLINK_NOFOLLOW) == 0;
}

#endif



namespace {

/// Moves the complete lines of `pending` to `lines`.
void takeLines(std::string& pending, std::vector<std::string>& lines)
{
    for (size_t at = pending.find('\n'); at != std::string::npos; at = pending.find('\n')) {
        lines.push_back(pending.substr(0, at));
        pending.erase(0, at + 1);
    }
}

}  // namespace

#ifdef _WIN32

namespace {
/// The exit code that ChildProcess::kill gives a Windows child.
const unsigned kKilledCode = 137;
}  // namespace

bool ChildPipe::tell(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    return WriteFile(reinterpret_cast<HANDLE>(_end), text.data(), (DWORD)text.size(), &written,
                     nullptr) &&
           written == text.size();
}

namespace {

/// One argument of a command line, quoted as CommandLineToArgvW reads it.
std::wstring quotedArgument(const std::wstring& arg)
{
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

}  // namespace

ChildRole::ChildRole(const char* roleName, Body roleBody) : name(roleName), body(roleBody)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) {
        return;
    }
    const bool mine = argc >= 4 && std::wstring(argv[1]) == L"--vtrtest-child" &&
                      vtrwin::fromFsPath(argv[2]) == name;
    if (mine) {
        std::vector<std::string> args;
        for (int i = 4; i < argc; ++i) {
            args.push_back(vtrwin::fromFsPath(argv[i]));
        }
        ChildPipe pipe(static_cast<intptr_t>(_wcstoui64(argv[3], nullptr, 10)));
        const int code = body(args, pipe);
        std::fflush(nullptr);
        std::_Exit(code);
    }
    LocalFree(argv);
}

ChildProcess::ChildProcess(const ChildRole& role, const std::vector<std::string>& args)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        ADD_FAILURE() << "CreatePipe: " << GetLastError();
        return;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                             nullptr);
    HANDLE err = nul;
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                    &err, 0, TRUE, DUPLICATE_SAME_ACCESS);
    std::wstring exe(32768, L'\0');
    exe.resize(GetModuleFileNameW(nullptr, &exe[0], (DWORD)exe.size()));
    std::wstring command = quotedArgument(exe) + L" --vtrtest-child " +
                           vtrwin::fsPath(role.name).wstring() + L" " +
                           std::to_wstring(reinterpret_cast<uintptr_t>(writeEnd));
    for (const std::string& arg : args) {
        command += L" " + quotedArgument(vtrwin::fsPath(arg).wstring());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    std::fflush(nullptr);
    if (CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &info)) {
        CloseHandle(info.hThread);
        _process = reinterpret_cast<intptr_t>(info.hProcess);
        _pipe = reinterpret_cast<intptr_t>(readEnd);
    } else {
        ADD_FAILURE() << "CreateProcess: " << GetLastError();
        CloseHandle(readEnd);
    }
    CloseHandle(writeEnd);
    if (err != nul) {
        CloseHandle(err);
    }
    CloseHandle(nul);
}

ChildProcess::~ChildProcess()
{
    if (started()) {
        if (!_ended) {
            kill();
            wait();
        }
        CloseHandle(reinterpret_cast<HANDLE>(_process));
        CloseHandle(reinterpret_cast<HANDLE>(_pipe));
    }
}

bool ChildProcess::readSome(std::vector<std::string>& lines, int timeoutMs)
{
    if (!started()) {
        return false;
    }
    const HANDLE pipe = reinterpret_cast<HANDLE>(_pipe);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    DWORD ready = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr) && ready == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        Sleep(1);
    }
    char buf[4096];
    DWORD got = 0;
    if (ready == 0 || !ReadFile(pipe, buf, ready < sizeof buf ? ready : sizeof buf, &got, nullptr) ||
        got == 0) {
        return false;  // the child has gone and every line is read
    }
    _pending.append(buf, got);
    takeLines(_pending, lines);
    return true;
}

#else

bool ChildPipe::tell(const std::string& line)
{
    const std::string text = line + "\n";
    return write(static_cast<int>(_end), text.data(), text.size()) ==
           static_cast<ssize_t>(text.size());
}

ChildRole::ChildRole(const char* roleName, Body roleBody) : name(roleName), body(roleBody) {}

ChildProcess::ChildProcess(const ChildRole& role, const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            _exit(4);
        }
        ChildPipe pipe(fds[1]);
        const int code = role.body(args, pipe);
        std::fflush(nullptr);
        _exit(code);
    }
    close(fds[1]);
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(fds[0]);
        return;
    }
    _process = pid;
    _pipe = fds[0];
}

ChildProcess::~ChildProcess()
{
    if (started()) {
        if (!_ended) {
            kill();
            wait();
        }
        close(static_cast<int>(_pipe));
    }
}

bool ChildProcess::readSome(std::vector<std::string>& lines, int timeoutMs)
{
    if (!started()) {
        return false;
    }
    pollfd p{static_cast<int>(_pipe), POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) {
        return false;
    }
    char buf[4096];
    const ssize_t got = read(static_cast<int>(_pipe), buf, sizeof buf);
    if (got <= 0) {
        return false;
    }
    _pending.append(buf, static_cast<size_t>(got));
    takeLines(_pending, lines);
    return true;
}

#endif

void ChildProcess::kill()
{
    if (started() && !_ended) {
        _killed = true;
#ifdef _WIN32
        TerminateProcess(reinterpret_cast<HANDLE>(_process), kKilledCode);
#else
        ::kill(static_cast<pid_t>(_process), SIGKILL);
#endif
    }
}

int ChildProcess::wait()
{
    if (!started() || _ended) {
        return _code;
    }
#ifdef _WIN32
    WaitForSingleObject(reinterpret_cast<HANDLE>(_process), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(reinterpret_cast<HANDLE>(_process), &code);
    _code = _killed && code == kKilledCode ? -1 : static_cast<int>(code);
#else
    int status = 0;
    while (waitpid(static_cast<pid_t>(_process), &status, 0) < 0 && errno == EINTR) {
    }
    // Only the kill itself counts as killed: a child that died of another
    // signal first (an abort, a sanitizer's report) did so on its own.
    if (WIFEXITED(status)) {
        _code = WEXITSTATUS(status);
    } else if (_killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        _code = -1;
    } else {
        _code = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
#endif
    _ended = true;
    return _code;
}

}  // namespace vtrtest
