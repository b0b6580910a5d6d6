// The Windows API stand-ins: native paths, GBK and UTF-8 text, GUIDs and
// the local clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "VtrWinApi.h"

namespace {

// Narrow literals of this file are GBK at run time; u8 literals are UTF-8.

TEST(NativePath, WindowsPathsBecomeNative)
{
    struct Case {
        std::string windows;
        std::string native;
    } cases[] = {
        {"C:\\tmp\\x\\", "/tmp/x/"},
        {"c:\\a\\b.db", "/a/b.db"},
        {"D:/data/file.db", "/data/file.db"},
        {"C:\\", "/"},
        {"C:", "/"},
        {"C:file.db", "/file.db"},
        {"dir\\sub\\f.db", "dir/sub/f.db"},
        {"f.db", "f.db"},
        {"..\\up", "../up"},
        {"/already/native", "/already/native"},
        {"", ""},
        {"\\\\server\\share", "//server/share"},
        {"1:\\x", "1:/x"},           // not a drive letter
        {"ab:\\x", "ab:/x"},
        {"x\\C:\\y", "x/C:/y"},      // a drive only at the start
        {"C:\\数据\\表.db", u8"/数据/表.db"},
        // The second byte of 乗 in GBK is 0x5C, the byte of "\".
        {"C:\\乗\\a", u8"/乗/a"},
        {"乗", u8"乗"},
    };
    // The expected text is UTF-8, so a path changes encoding as well as separators. Separators
    // must be replaced by character, not by raw GBK byte: otherwise the second byte of 乗 would
    // turn into a slash. A drive is dropped and the rest is taken from the root, so even
    // "C:file.db" becomes "/file.db".
    for (const Case& c : cases) {
        EXPECT_EQ(vtrwin::nativePath(c.windows), c.native) << "path \"" << c.windows << "\"";
    }
}

TEST(CodePage, RoundTrips)
{
    std::string longGbk;
    std::string longUtf8;
    for (int i = 0; i < 3000; ++i) {
        // Each round adds 3 bytes of GBK and 4 of UTF-8, giving 9,000 and 12,000 bytes, so a
        // conversion that assumes short text would fail.
        longGbk += "中a";
        longUtf8 += u8"中a";
    }
    struct Case {
        const char* label;
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"empty", "", ""},
        {"ascii", "plain ascii \\ / : ?", "plain ascii \\ / : ?"},
        {"chinese", "中文路径", u8"中文路径"},
        {"trail byte 0x5C", "乗", u8"乗"},
        {"pinyin", "é", u8"é"},
        {"euro", "\x80", u8"€"},
        {"long text", longGbk, longUtf8},
    };
    for (const Case& c : cases) {
        // Each row is checked in both directions, so a row may only hold text that has an exact
        // form in both encodings.
        EXPECT_EQ(vtrwin::gbkToUtf8(c.gbk), c.utf8) << c.label;
        EXPECT_EQ(vtrwin::utf8ToGbk(c.utf8), c.gbk) << c.label;
    }
}

TEST(CodePage, WhatCannotBeConvertedBecomesQuestionMarks)
{
    struct Case {
        const char* label;
        // The row carries its own converter, which lets both directions share one loop.
        std::string (*convert)(const std::string&);
        std::string in;
        std::string out;
    } cases[] = {
        {"not in GBK", vtrwin::utf8ToGbk, u8"aß b", "a? b"},
        {"outside the BMP", vtrwin::utf8ToGbk, u8"x😀y", "x?y"},
        {"hangul", vtrwin::utf8ToGbk, u8"한中", "?中"},
        {"bad UTF-8 byte", vtrwin::utf8ToGbk, "a\xFF" "b", "a?b"},
        {"cut-off UTF-8", vtrwin::utf8ToGbk, "ab\xE4\xB8", "ab?"},
        {"bad GBK byte", vtrwin::gbkToUtf8, "a\xFF" "b", "a?b"},
        {"bad GBK trail", vtrwin::gbkToUtf8, "a\x81 b", "a? b"},
        {"cut-off GBK", vtrwin::gbkToUtf8, "ab\x81", "ab?"},
    };
    // One unreadable sequence gives one question mark, even when two of its bytes are present, as
    // in the cut-off UTF-8. A byte that cannot be a trail byte is kept: the blank after 0x81
    // survives, giving "a? b".
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(c.in), c.out) << c.label;
    }
}

TEST(Guid, RandomVersion4)
{
    GUID a{};
    GUID b{};
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    // The top four bits of Data3 hold the version, 4 for random GUIDs. The top two bits of
    // Data4[0] hold the variant, binary 10, which is 2.
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] >> 6, 2);
    EXPECT_EQ(b.Data3 >> 12, 4);
    EXPECT_EQ(b.Data4[0] >> 6, 2);
    EXPECT_FALSE(a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3)
        << "two GUIDs alike";
    EXPECT_NE(CoCreateGuid(nullptr), S_OK);
}

TEST(LocalTime, ShanghaiTimeWithMilliseconds)
{
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // The clock may pass into a new second between the two readings, and the expected fields would
    // then be uncertain. Such an attempt is dropped and repeated, up to 50 times.
    for (int attempt = 0; attempt < 50; ++attempt) {
        timespec before{};
        clock_gettime(CLOCK_REALTIME, &before);
        SYSTEMTIME st{};
        GetLocalTime(&st);
        timespec after{};
        clock_gettime(CLOCK_REALTIME, &after);
        if (before.tv_sec != after.tv_sec) {
            continue;
        }
        // China Standard Time: UTC + 8 hours.
        const time_t shifted = before.tv_sec + 8 * 3600;
        tm expected{};
        // Shifting by eight hours and reading the result as UTC gives Shanghai's fields without
        // using TZ, so the check is independent of the setting under test.
        gmtime_r(&shifted, &expected);
        EXPECT_EQ(st.wYear, expected.tm_year + 1900);
        EXPECT_EQ(st.wMonth, expected.tm_mon + 1);
        EXPECT_EQ(st.wDay, expected.tm_mday);
        EXPECT_EQ(st.wDayOfWeek, expected.tm_wday);
        EXPECT_EQ(st.wHour, expected.tm_hour);
        EXPECT_EQ(st.wMinute, expected.tm_min);
        EXPECT_EQ(st.wSecond, expected.tm_sec);
        // The milliseconds must lie between the two readings, both cut to whole milliseconds:
        // 12,999,999 ns counts as 12.
        EXPECT_GE(st.wMilliseconds, before.tv_nsec / 1000000);
        EXPECT_LE(st.wMilliseconds, after.tv_nsec / 1000000);
        return;
    }
    FAIL() << "the clock never held still for one second";
}

}  // namespace
