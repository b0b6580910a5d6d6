// FileHelper: copies with file dates, DOS date and time, deletion, whole
// files, names and sizes.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "FileHelper.h"
#include "TestSupport.h"
#include "VtrNativeFiles.h"

using namespace VantorSpace;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using vtrtest::winPath;
using vtrtest::writeText;
using vtrtest::readText;
using vtrtest::pathExists;

namespace fs = std::filesystem;

// Narrow literals of this file are GBK at run time; u8 literals are UTF-8.
// VTR_NATIVE (TestSupport.h) gives a native name of such text.

// Tests run at Shanghai time (UTC+8, no daylight saving time).
const bool shanghaiTime = [] {
    vtrtest::setTimeZone(vtrtest::kShanghaiZone);
    return true;
}();

/// Seconds since 1970 of a Shanghai local time.
time_t shanghai(int y, int mo, int d, int h, int mi, int s)
{
    return time_t(0) + [&] {
        tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        t.tm_isdst = 0;
        return mktime(&t);
    }();
}

void setTimes(const std::string& nativePath, time_t atime, time_t mtime, long nsec = 0)
{
    ASSERT_TRUE(vtrtest::setFileTimes(nativePath, atime, mtime, nsec)) << nativePath;
}

vtrtest::FileTimes timesOf(const std::string& nativePath)
{
    const vtrtest::FileTimes times = vtrtest::fileTimes(nativePath);
    EXPECT_TRUE(times.known) << nativePath;
    return times;
}

/// DOS date and time of a local time, composed by hand.
long dosOf(int y, int mo, int d, int h, int mi, int s)
{
    return long(((y - 1980) << 25) | (mo << 21) | (d << 16) | (h << 11) | (mi << 5) | (s / 2));
}

TEST(FileCopy, ContentAndDateRoundedToTwoSeconds)
{
    vtrtest::TempDir dir;
    std::string content(200000, '\0');
    for (size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7);
    }
    writeText(dir.file(VTR_NATIVE("源.bin")), content);
    const time_t written = shanghai(2024, 10, 29, 14, 3, 7);
    setTimes(dir.file(VTR_NATIVE("源.bin")), shanghai(2025, 1, 1, 0, 0, 0), written, 900000000);
    writeText(dir.file("old.bin"), "to be replaced");

    for (const std::string target : {"new.bin", "old.bin"}) {
        CaptureStdout();
        EXPECT_EQ(FileHelper::copyFile(winPath(dir.file("源.bin")), winPath(dir.file(target))), 0);
        EXPECT_EQ(GetCapturedStdout(), "") << target;
        const vtrtest::FileTimes times = timesOf(dir.file(target));
        EXPECT_EQ(times.written, written - 1) << target;  // 14:03:06
        EXPECT_EQ(times.writtenNs, 0) << target;
        EXPECT_EQ(times.accessed, written - 1) << target;
        EXPECT_EQ(readText(dir.file(target)), content) << target;
    }
}

TEST(FileCopy, FailuresNameTheirSide)
{
    vtrtest::TempDir dir;
    writeText(dir.file("src"), "data");
    ASSERT_TRUE(vtrtest::makeDir(dir.file("folder")));
    struct Case {
        const char* label;
        std::string source;
        std::string target;
        int result;
        std::string line;
    } cases[] = {
        {"missing source", dir.file("missing"), dir.file("t1"), 1,
         "Error 1: Fail to open the source file.\n"},
        {"source is a folder", dir.file("folder"), dir.file("t2"), 1,
         "Error 1: Fail to open the source file.\n"},
        {"target folder missing", dir.file("src"), dir.file("nowhere/t3"), 2,
         "Error 2: Fail to create the new file.\n"},
        {"target is a folder", dir.file("src"), dir.file("folder"), 2,
         "Error 2: Fail to create the new file.\n"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        EXPECT_EQ(FileHelper::copyFile(winPath(c.source), winPath(c.target)), c.result) << c.label;
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.label;
    }
    EXPECT_FALSE(pathExists(dir.file("t1")));
    EXPECT_FALSE(pathExists(dir.file("t2")));
    EXPECT_EQ(readText(dir.file("src")), "data");
}

TEST(FileCopy, OntoItselfUnderAnySpellingIsRefused)
{
    vtrtest::TempDir dir;
    ASSERT_TRUE(vtrtest::makeDir(dir.file("sub")));
    writeText(dir.file("f.txt"), "keep me");
    std::error_code ec;
    fs::create_hard_link(vtrwin::fsPath(dir.file("f.txt")), vtrwin::fsPath(dir.file("hard.txt")), ec);
    ASSERT_FALSE(ec) << ec.message();
    const std::string source = winPath(dir.file("f.txt"));
    std::vector<std::string> spellings = {
        source,
        winPath(dir.path()) + "\\sub\\..\\f.txt",
        winPath(dir.path()) + "\\.\\f.txt",
        winPath(dir.path()) + "/f.txt",
        winPath(dir.file("hard.txt")),
    };
#ifdef _WIN32
    spellings.push_back(winPath(dir.file("F.TXT")));  // names ignore case there
#else
    ASSERT_TRUE(vtrtest::makeLink(dir.file("f.txt"), dir.file("link.txt")));
    spellings.push_back(winPath(dir.file("link.txt")));
#endif
    for (const std::string& target : spellings) {
        CaptureStdout();
        EXPECT_EQ(FileHelper::copyFile(source, target), 2) << target;
        EXPECT_EQ(GetCapturedStdout(), "Error 2: Fail to create the new file.\n") << target;
        EXPECT_EQ(readText(dir.file("f.txt")), "keep me") << target;
    }

    // A Chinese name (GBK in the path) is the same file under it as well.
    writeText(dir.file(VTR_NATIVE("表.txt")), "keep me too");
    const std::string chinese = winPath(dir.file("表.txt"));
    for (const std::string& target : {chinese, winPath(dir.path()) + "\\sub\\..\\表.txt"}) {
        CaptureStdout();
        const int result = FileHelper::copyFile(chinese, target);
        EXPECT_EQ(GetCapturedStdout(), "Error 2: Fail to create the new file.\n") << target;
        EXPECT_EQ(result, 2) << target;
        EXPECT_EQ(readText(dir.file(VTR_NATIVE("表.txt"))), "keep me too") << target;
    }
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links: the spelling through a link not tried";
#endif
}

TEST(FileCopy, AWriteThatFailsIsNoSuccess)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on the size of a process's files to make a write fail";
#else
    vtrtest::TempDir dir;
    writeText(dir.file("big"), std::string(100000, 'b'));
    // Files of this process may grow to 10 KB only; a write beyond fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 10000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CaptureStdout();
    const int result = FileHelper::copyFile(winPath(dir.file("big")), winPath(dir.file("copy")));
    const std::string out = GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(out, "Error 2: Fail to create the new file.\n");
#endif
}

TEST(FileDates, DosDateAndTimeOfAFile)
{
    vtrtest::TempDir dir;
    writeText(dir.file("f"), "x");
    setTimes(dir.file("f"), 0, shanghai(2024, 10, 29, 14, 3, 7));
    std::string path = winPath(dir.file("f"));
    long value = 42;
    EXPECT_EQ(FileHelper::getFileDosTime(path.data(), &value), 1);
    EXPECT_EQ(value, dosOf(2024, 10, 29, 14, 3, 6));

    struct Case {
        const char* label;
        std::string path;
    } notFound[] = {
        {"missing", winPath(dir.file("missing"))},
        {"before 1980", winPath(dir.file("old"))},
    };
    writeText(dir.file("old"), "x");
    setTimes(dir.file("old"), 0, shanghai(1975, 6, 1, 12, 0, 0));
    for (const Case& c : notFound) {
        std::string p = c.path;
        long v = 42;
        EXPECT_EQ(FileHelper::getFileDosTime(p.data(), &v), 0) << c.label;
        EXPECT_EQ(v, 42) << c.label;
    }
}

TEST(FileDates, SettingDosDateAndTime)
{
    vtrtest::TempDir dir;
    writeText(dir.file("f"), "x");
    ASSERT_TRUE(vtrtest::makeDir(dir.file("d")));
    const time_t before = shanghai(2001, 2, 3, 4, 5, 6);
    setTimes(dir.file("f"), before, before);

    struct Case {
        const char* label;
        std::string native;
        unsigned value;
        int result;
        time_t expected;
    } cases[] = {
        {"file", dir.file("f"), unsigned(dosOf(2023, 12, 31, 23, 59, 58)), 1,
         shanghai(2023, 12, 31, 23, 59, 58)},
        {"folder", dir.file("d"), unsigned(dosOf(2020, 2, 29, 0, 0, 0)), 1,
         shanghai(2020, 2, 29, 0, 0, 0)},
        {"no such month", dir.file("f"), unsigned(dosOf(2023, 13, 1, 0, 0, 0)), 0,
         shanghai(2023, 12, 31, 23, 59, 58)},
        {"no such day", dir.file("f"), unsigned(dosOf(2023, 2, 30, 0, 0, 0)), 0,
         shanghai(2023, 12, 31, 23, 59, 58)},
        {"zero", dir.file("f"), 0u, 0, shanghai(2023, 12, 31, 23, 59, 58)},
        {"missing", dir.file("missing"), unsigned(dosOf(2023, 1, 1, 0, 0, 0)), 0, 0},
    };
    for (const Case& c : cases) {
        std::string path = winPath(c.native);
        EXPECT_EQ(FileHelper::Directory_SetDosTime(path.data(), c.value), c.result) << c.label;
        if (c.expected != 0) {
            const vtrtest::FileTimes times = timesOf(c.native);
            EXPECT_EQ(times.written, c.expected) << c.label;
            EXPECT_EQ(times.accessed, c.expected) << c.label;
        }
    }
}

TEST(FileDates, CopyFileDateNeedsADateOnBothSides)
{
    vtrtest::TempDir dir;
    writeText(dir.file("src"), "s");
    writeText(dir.file("dst"), "d");
    writeText(dir.file("ancient"), "a");
    setTimes(dir.file("src"), 0, shanghai(2022, 5, 6, 7, 8, 9));
    setTimes(dir.file("ancient"), 0, 0);  // 1970: no DOS date
    const time_t untouched = shanghai(2010, 1, 1, 0, 0, 0);
    setTimes(dir.file("dst"), untouched, untouched);

    EXPECT_EQ(FileHelper::copyFileDate(winPath(dir.file("ancient")), winPath(dir.file("dst"))), 1);
    EXPECT_EQ(timesOf(dir.file("dst")).written, untouched);
    EXPECT_EQ(FileHelper::copyFileDate(winPath(dir.file("missing")), winPath(dir.file("dst"))), 1);
    EXPECT_EQ(FileHelper::copyFileDate(winPath(dir.file("src")), winPath(dir.file("missing"))), 1);
    EXPECT_FALSE(pathExists(dir.file("missing")));
    EXPECT_EQ(FileHelper::copyFileDate(winPath(dir.file("src")), winPath(dir.file("dst"))), 0);
    EXPECT_EQ(timesOf(dir.file("dst")).written, shanghai(2022, 5, 6, 7, 8, 8));
    EXPECT_EQ(readText(dir.file("dst")), "d");
}

TEST(FileDelete, FilesAndLinksOnly)
{
    vtrtest::TempDir dir;
    writeText(dir.file("f"), "x");
    writeText(dir.file("target"), "t");
    ASSERT_TRUE(vtrtest::makeDir(dir.file("empty")));
    struct Case {
        std::string name;
        int result;
        bool goneAfter;
    };
    std::vector<Case> cases = {
        {"f", 0, true},
        {"f", -1, true},  // already gone
        {"empty", -1, false},
    };
#ifndef _WIN32
    ASSERT_TRUE(vtrtest::makeLink(dir.file("target"), dir.file("link")));
    ASSERT_TRUE(vtrtest::makeLink(dir.file("empty"), dir.file("dirlink")));
    cases.push_back({"link", 0, true});
    cases.push_back({"dirlink", 0, true});
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(FileHelper::delFile(winPath(dir.file(c.name))), c.result) << c.name;
        EXPECT_EQ(!pathExists(dir.file(c.name)), c.goneAfter) << c.name;
    }
    EXPECT_EQ(readText(dir.file("target")), "t");
    EXPECT_TRUE(pathExists(dir.file("empty")));
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links: removing links not tried";
#endif
}

TEST(FilePaths, NamesExistenceAndSize)
{
    struct Case {
        std::string path;
        std::string name;
    } cases[] = {
        {"C:\\data\\a.txt", "a.txt"},
        {"C:\\data\\", "data"},
        {"C:/data/b.txt", "b.txt"},
        {"a.txt", "a.txt"},
        {"C:\\数据\\表.txt", "表.txt"},
        {"", ""},
        {"\\\\", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileHelper::fileNameFromFullPath(c.path), c.name) << "\"" << c.path << "\"";
    }

    vtrtest::TempDir dir;
    writeText(dir.file("f"), "12345");
    EXPECT_TRUE(FileHelper::isFileExists(winPath(dir.file("f"))));
    EXPECT_TRUE(FileHelper::isFileExists(winPath(dir.path())));
    EXPECT_FALSE(FileHelper::isFileExists(winPath(dir.file("missing"))));

    CaptureStdout();
    EXPECT_EQ(FileHelper::fileSizeByte(winPath(dir.file("f"))), 5);
    EXPECT_EQ(FileHelper::fileSizeByte(winPath(dir.file("missing"))), 0);
    EXPECT_EQ(FileHelper::fileSizeByte(winPath(dir.path())), 0);
    EXPECT_EQ(GetCapturedStdout(), "5\n");
}

TEST(FileWholeContent, WriteAndReadBack)
{
    vtrtest::TempDir dir;
    const std::string bytes("a\0b\xFF\n\r\x1A", 7);
    std::string data = bytes;
    const std::string path = winPath(dir.file("数据.bin"));
    EXPECT_EQ(FileHelper::writeFile(path.c_str(), data.data(), int(data.size())), 0);
    EXPECT_EQ(readText(dir.file(VTR_NATIVE("数据.bin"))), bytes);

    char* read = nullptr;
    int length = -1;
    EXPECT_EQ(FileHelper::readFile(path.c_str(), read, length), 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read, size_t(length)), bytes);
    delete[] read;

    // Writing over an existing file empties it first.
    char one[] = "z";
    EXPECT_EQ(FileHelper::writeFile(path.c_str(), one, 1), 0);
    EXPECT_EQ(readText(dir.file(VTR_NATIVE("数据.bin"))), "z");

    writeText(dir.file("empty"), "");
    const std::string empty = winPath(dir.file("empty"));
    EXPECT_EQ(FileHelper::readFile(empty.c_str(), read, length), 0);
    EXPECT_EQ(length, 0);
    delete[] read;
}

TEST(FileWholeContent, WhatCannotBeReadOrWritten)
{
    vtrtest::TempDir dir;
    const std::string unreadable[] = {winPath(dir.file("missing")), winPath(dir.path())};
    for (const std::string& path : unreadable) {
        char* data = reinterpret_cast<char*>(&data);  // anything but null
        int length = 7;
        EXPECT_EQ(FileHelper::readFile(path.c_str(), data, length), 1) << path;
        EXPECT_EQ(data, nullptr) << path;
        EXPECT_EQ(length, 0) << path;
    }

    char text[] = "abc";
    const std::string nowhere = winPath(dir.file("nowhere/f"));
    EXPECT_EQ(FileHelper::writeFile(nowhere.c_str(), text, 3), 0);
    EXPECT_FALSE(pathExists(dir.file("nowhere")));
}

}  // namespace
