// DiskHelper: the host executable, file and folder sizes, free space and
// path kinds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include "DiskHelper.h"
#include "StringHelper.h"
#include "TestSupport.h"
#include "VtrNativeFiles.h"

using namespace VantorSpace;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using vtrtest::winPath;

// Narrow literals of this file are GBK at run time.

namespace fs = std::filesystem;

void writeBytes(const std::string& nativePath, size_t n)
{
    std::ofstream(nativePath, std::ios::binary) << std::string(n, 'x');
}

TEST(DiskHelperProcess, PathAndNameOfTheExecutable)
{
#ifdef _WIN32
    wchar_t exe[4096] = {0};
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, 4095), 0u);
    const std::string native = vtrwin::fromFsPath(fs::path(exe));
    const std::string expectedName = "disk_helper_test.exe";
#else
    char exe[4096] = {0};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string native = exe;
    const std::string expectedName = "disk_helper_test";
#endif

    std::string path;
    std::string name;
    DiskHelper::CheckProcess(path, name);
    EXPECT_EQ(path, winPath(native));
    EXPECT_EQ(name, expectedName);
    EXPECT_EQ(path.substr(path.size() - name.size() - 1), "\\" + name);
}

TEST(DiskHelperSizes, FileSizeIsPrintedOnlyWhenTheFileOpens)
{
    vtrtest::TempDir dir;
    writeBytes(dir.file("f.bin"), 1234);
    writeBytes(dir.file("empty"), 0);
    struct Case {
        std::string path;
        int size;
        std::string line;
    } cases[] = {
        {winPath(dir.file("f.bin")), 1234, "1234\n"},
        {winPath(dir.file("empty")), 0, "0\n"},
        {winPath(dir.file("missing")), 0, ""},
        {winPath(dir.path()), 0, ""},  // a folder does not open as a file
    };
    for (const Case& c : cases) {
        CaptureStdout();
        const int size = DiskHelper::fileSizeByte(c.path);
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.path;
        EXPECT_EQ(size, c.size) << c.path;
    }
}

TEST(DiskHelperSizes, FolderSizeAddsEveryFileOfTheTreeOnce)
{
    vtrtest::TempDir dir;
    ASSERT_TRUE(vtrtest::makeDir(dir.file("tree")));
    ASSERT_TRUE(vtrtest::makeDir(dir.file("tree/empty")));
    ASSERT_TRUE(vtrtest::makeDir(dir.file("tree/sub")));
    writeBytes(dir.file("tree/a"), 2048);
    writeBytes(dir.file("tree/sub/b"), 512);
    // Links out of the tree and back into it count as entries of size 0.
    ASSERT_TRUE(vtrtest::makeDir(dir.file("outside")));
    writeBytes(dir.file("outside/big"), 1024 * 1024);
#ifndef _WIN32
    ASSERT_TRUE(vtrtest::makeLink(dir.file("outside"), dir.file("tree/linkdir")));
    ASSERT_TRUE(vtrtest::makeLink(dir.file("outside/big"), dir.file("tree/linkfile")));
    ASSERT_TRUE(vtrtest::makeLink("..", dir.file("tree/sub/up")));
#endif

    const std::string tree = winPath(dir.file("tree"));
    struct Case {
        std::string folder;
        int result;
        double added;
    } cases[] = {
        {tree, 0, 2.5},
        {tree + "\\", 0, 2.5},
        {tree + "\\sub", 0, 0.5},
        {tree + "\\empty", 0, 0.0},
        {tree + "\\missing", 0, 0.0},
        {"C:", 1, 0.0},
        {"     ", 1, 0.0},
    };
    for (const Case& c : cases) {
        double sum = 100.0;
        CaptureStdout();
        EXPECT_EQ(DiskHelper::folderSizeK(c.folder, sum), c.result) << c.folder;
        EXPECT_EQ(GetCapturedStdout(), "") << c.folder;
        EXPECT_DOUBLE_EQ(sum, 100.0 + c.added) << c.folder;
    }
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links: links in the tree not tried";
#endif
}

TEST(DiskHelperSpace, FreeSpaceOfTheDrive)
{
    // Drive C: is the root on Linux, the system drive on Windows.
#ifdef _WIN32
    ULARGE_INTEGER toCaller;
    ULARGE_INTEGER total;
    ULARGE_INTEGER totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &toCaller, &total, &totalFree));
    const double expected = double(totalFree.QuadPart) / 1024.0;
#else
    struct statvfs vfs {};
    ASSERT_EQ(statvfs("/", &vfs), 0);
    const double expected = double(vfs.f_bfree) * double(vfs.f_frsize) / 1024.0;
#endif
    const double freeK = DiskHelper::getDiskFreeSpaceK("C");
    EXPECT_GT(freeK, 0.0);
    EXPECT_NEAR(freeK, expected, expected * 0.01 + 1024.0);
    EXPECT_EQ(DiskHelper::getDiskFreeSpaceK("nodrive"), -1.0);

    const double hugeK = 1e18;
    struct Case {
        std::string path;
        double needK;
        int code;
        std::string msg;
    } cases[] = {
        {"C:\\data", 0.0, 0, ""},
        {"C:\\data", 1.0, 0, ""},
        {"C:\\data", hugeK, 1, "C盘(目标磁盘)空间不够. 目标磁盘剩余："},
        {"nodrive:\\data", 0.0, 1, "nodrive盘(目标磁盘)空间不够. 目标磁盘剩余：-1k"},
        {"data\\file", 0.0, 1, "路径格式不正确!"},
        {":\\data", 0.0, 1, "路径格式不正确!"},
    };
    for (const Case& c : cases) {
        const ResultMsg rm = DiskHelper::isDiskEnough(c.path, c.needK);
        EXPECT_EQ(rm.rCode, c.code) << c.path;
        if (c.needK == hugeK) {
            // The free space itself varies; its text closes the message.
            EXPECT_EQ(rm.rMsg.rfind(c.msg, 0), 0u) << rm.rMsg;
            EXPECT_EQ(rm.rMsg.back(), 'k') << rm.rMsg;
        } else {
            EXPECT_EQ(rm.rMsg, c.msg) << c.path;
        }
    }
}

TEST(DiskHelperSpace, RoomForAFileOrAFolder)
{
    vtrtest::TempDir dir;
    writeBytes(dir.file("f.bin"), 2048);
    ASSERT_TRUE(vtrtest::makeDir(dir.file("d")));
    writeBytes(dir.file("d/g"), 1024);
    struct Case {
        std::string source;
        std::string target;
        int code;
        std::string msg;
        std::string lines;
    } cases[] = {
        {winPath(dir.file("f.bin")), "C:\\x", 0, "", "it's a file\n2048\n"},
        {winPath(dir.file("d")), "C:\\x", 0, "", "it's a folder\nit's a folder\n"},
        {winPath(dir.file("f.bin")), "nodrive:\\x", 1,
         "nodrive盘(目标磁盘)空间不够. 目标磁盘剩余：-1k", "it's a file\n2048\n"},
        {winPath(dir.file("missing")), "C:\\x", 1, "路径不合理",
         "error, doesn't exist\nerror, doesn't exist\n"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        const ResultMsg rm = DiskHelper::isDiskEnough(c.source, c.target);
        EXPECT_EQ(GetCapturedStdout(), c.lines) << c.source;
        EXPECT_EQ(rm.rCode, c.code) << c.source;
        EXPECT_EQ(rm.rMsg, c.msg) << c.source;
    }
}

TEST(DiskHelperKinds, KindJudgedFromTheText)
{
    struct Case {
        std::string path;
        int code;
        std::string msg;
    } cases[] = {
        {"C:\\data\\a.txt", 1, "file"},
        {"C:/data/a.txt", 1, "file"},
        {"C:\\data", 0, "folder"},
        {"C:\\", 0, "folder"},
        {"C:\\a.b\\data", 0, "folder"},
        {"C:\\dir.d\\", 1, "file"},  // the empty piece after the last "\" is dropped
        {"C:\\a.b\\c.txt", 1, "file"},
        {"data\\a.txt", -1, "路径格式错误"},
        {"\\\\server\\share\\a.txt", -1, "路径格式错误"},
        {"C:\\a:b", -1, "路径格式错误"},
        {"", -1, "路径格式错误"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        const ResultMsg rm = DiskHelper::pathType(c.path);
        EXPECT_EQ(GetCapturedStdout(), "") << c.path;
        EXPECT_EQ(rm.rCode, c.code) << c.path;
        EXPECT_EQ(rm.rMsg, c.msg) << c.path;
    }
}

TEST(DiskHelperKinds, KindOnDisk)
{
    vtrtest::TempDir dir;
    std::ofstream(dir.file("f.txt")) << "x";
    struct Case {
        std::string path;
        int code;
        std::string line;
    };
#ifdef _WIN32
    // Whether the status call finds a folder under a trailing "\" is the
    // C runtime's own choice (Wine's does, Microsoft's does not).
    struct _stat64i32 st;
    const bool slashFound = _stat64i32((winPath(dir.path()) + "\\").c_str(), &st) == 0;
#else
    const bool slashFound = false;  // as in Microsoft's runtime
#endif
    std::vector<Case> cases = {
        {winPath(dir.path()), 0, "it's a folder\n"},
        // When the runtime's status call finds nothing under a trailing
        // "\", the kind is judged from the text.
        {winPath(dir.path()) + "\\", 0, slashFound ? "it's a folder\n" : "it's a folder2\n"},
        {winPath(dir.file("f.txt")), 1, "it's a file\n"},
        {winPath(dir.file("missing")), -1, "error, doesn't exist\n"},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ASSERT_TRUE(vtrtest::makeLink(dir.file("gone"), dir.file("dangling")));
    cases.push_back({winPath(dir.file("pipe")), 2, "not file not directory\n"});
    cases.push_back({winPath(dir.file("dangling")), -1, "error, doesn't exist\n"});
#endif
    for (const Case& c : cases) {
        CaptureStdout();
        const ResultMsg rm = DiskHelper::pathType_Existed(c.path);
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.path;
        EXPECT_EQ(rm.rCode, c.code) << c.path;
        EXPECT_EQ(rm.rMsg, "") << c.path;
    }
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no FIFOs or usable symbolic links: neither kind tried";
#endif
}

}  // namespace
