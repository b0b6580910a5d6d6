// StringHelper's text members: code pages, hexadecimal text, trimming,
// searching, case, splitting and the kind of a path on disk.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "StringHelper.h"
#include "TestSupport.h"
#include "VtrNativeFiles.h"

using namespace VantorSpace;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using vtrtest::winPath;

// Narrow literals of this file are GBK at run time; u8 literals are UTF-8.

/// The pieces, each in brackets, run together.
std::string joined(const std::vector<std::string>& pieces)
{
    std::string out;
    for (const std::string& p : pieces) {
        out += "[" + p + "]";
    }
    return out;
}

TEST(CodePageText, RoundTripsAndWhatGbkCannotHold)
{
    struct Case {
        const char* label;
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"empty", "", ""},
        {"ascii", "a\\b/c:?", "a\\b/c:?"},
        {"two characters", "中文", u8"中文"},
        {"trail byte like a backslash", "乗", u8"乗"},
        {"trail byte like a letter", "丄乤", u8"丄乤"},
        {"euro", "\x80", u8"€"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::GBKToUTF8(c.gbk), c.utf8) << c.label;
        EXPECT_EQ(StringHelper::UTF8ToGBK(c.utf8), c.gbk) << c.label;
    }
    EXPECT_EQ(std::string("中文").size(), 4u);
    EXPECT_EQ(StringHelper::GBKToUTF8("中文").size(), 6u);

    // What the other side cannot hold becomes one "?" per character.
    struct Lossy {
        const char* label;
        std::string (*convert)(const std::string&);
        std::string in;
        std::string out;
    } lossy[] = {
        {"sharp s", StringHelper::UTF8ToGBK, u8"aß中", "a?中"},
        {"outside the BMP", StringHelper::UTF8ToGBK, u8"x😀y", "x?y"},
        {"hangul", StringHelper::UTF8ToGBK, u8"한", "?"},
        {"bad UTF-8 byte", StringHelper::UTF8ToGBK, "a\xFF" "b", "a?b"},
        {"cut-off UTF-8", StringHelper::UTF8ToGBK, "ab\xE4\xB8", "ab?"},
        {"bad GBK byte", StringHelper::GBKToUTF8, "a\xFF" "b", "a?b"},
        {"cut-off GBK", StringHelper::GBKToUTF8, "ab\x81", "ab?"},
        {"stops at a zero byte", StringHelper::GBKToUTF8, std::string("中\0文", 5), u8"中"},
    };
    for (const Lossy& c : lossy) {
        EXPECT_EQ(c.convert(c.in), c.out) << c.label;
    }
}

TEST(CodePageText, BufferFormsStayWithinTheirCapacity)
{
    using BufferFn = void (*)(char*&, size_t);
    const BufferFn toUtf8 = StringHelper::GBKToUTF8;
    const BufferFn toGbk = StringHelper::UTF8ToGBK;
    const std::string gbk = "中文a";   // 5 bytes
    const std::string utf8 = u8"中文a";  // 7 bytes
    struct Case {
        const char* label;
        BufferFn convert;
        std::string in;
        size_t capacity;
        std::string expected;  // the text the buffer then holds
    } cases[] = {
        {"to UTF-8, room to spare", toUtf8, gbk, 16, utf8},
        {"to UTF-8, exactly with its zero", toUtf8, gbk, 8, utf8},
        {"to UTF-8, one byte short", toUtf8, gbk, 7, gbk},
        {"to GBK, shrinks in place", toGbk, utf8, 8, gbk},
        {"empty text", toUtf8, "", 1, ""},
    };
    for (const Case& c : cases) {
        // A guard of marked bytes behind the capacity shows any write past it.
        std::vector<char> storage(c.capacity + 8, '#');
        std::memcpy(storage.data(), c.in.c_str(), c.in.size() + 1);
        char* buffer = storage.data();
        c.convert(buffer, c.capacity);
        EXPECT_EQ(buffer, storage.data()) << c.label;
        EXPECT_EQ(std::string(storage.data()), c.expected) << c.label;
        EXPECT_EQ(std::string(storage.data() + c.capacity, 8), std::string(8, '#')) << c.label;
    }

    // No zero within the capacity: nothing to convert, nothing read beyond.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    char* p = unterminated;
    StringHelper::GBKToUTF8(p, sizeof unterminated);
    EXPECT_EQ(std::string(unterminated, 4), "abcd");

    char* none = nullptr;
    StringHelper::UTF8ToGBK(none, 10);
    EXPECT_EQ(none, nullptr);
}

TEST(HexText, BothWays)
{
    struct ToHex {
        std::string bytes;
        std::string hex;
    } toHex[] = {
        {"", ""},
        {"\x41\x7F", "417F"},
        {std::string("\0\xFF\x10", 3), "00FF10"},
        {"中", "D6D0"},
    };
    for (const ToHex& c : toHex) {
        CaptureStdout();
        const std::string hex = StringHelper::StringToHex(c.bytes);
        EXPECT_EQ(GetCapturedStdout(), c.hex + "\n") << c.hex;
        EXPECT_EQ(hex, c.hex);
    }

    struct FromHex {
        std::string hex;
        std::string bytes;
    } fromHex[] = {
        {"", ""},
        {"4142", "AB"},
        {"d6D0", "中"},
        {"4G", "\x04"},
        {"zz", std::string(1, '\0')},
        {"414", "A\x04"},           // an odd last digit is a piece of its own
        {"00", std::string(1, '\0')},
        {" 1", "\x01"},            // strtol skips leading white space
        {"-1", "\xFF"},            // and reads a sign; the low eight bits stay
    };
    for (const FromHex& c : fromHex) {
        EXPECT_EQ(StringHelper::HexToStr(c.hex), c.bytes) << "hex \"" << c.hex << "\"";
    }

    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    CaptureStdout();
    EXPECT_EQ(StringHelper::HexToStr(StringHelper::StringToHex(all)), all);
    GetCapturedStdout();
}

TEST(TrimText, BlanksOnly)
{
    struct Case {
        std::string in;
        std::string left;
        std::string right;
        std::string both;
    } cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"\ta ", "\ta ", "\ta", "\ta"},
        {" a\n", "a\n", " a\n", "a\n"},
        {" 中 ", "中 ", " 中", "中"},
    };
    for (const Case& c : cases) {
        std::string left = c.in;
        std::string right = c.in;
        std::string both = c.in;
        StringHelper::TrimLeftSpace(left);
        StringHelper::TrimRightSpace(right);
        StringHelper::TrimSpace(both);
        EXPECT_EQ(left, c.left) << "\"" << c.in << "\"";
        EXPECT_EQ(right, c.right) << "\"" << c.in << "\"";
        EXPECT_EQ(both, c.both) << "\"" << c.in << "\"";
    }
}

TEST(SearchText, IndexesAndParts)
{
    EXPECT_EQ(StringHelper::firstCharIndex("", 'a'), -1);
    EXPECT_EQ(StringHelper::lastCharIndex("", 'a'), -1);
    EXPECT_EQ(StringHelper::firstCharIndex("xax", 'a'), 1);
    EXPECT_EQ(StringHelper::lastCharIndex("xax", 'a'), 1);
    EXPECT_EQ(StringHelper::firstCharIndex("a\\b\\c", '\\'), 1);
    EXPECT_EQ(StringHelper::lastCharIndex("a\\b\\c", '\\'), 3);
    EXPECT_EQ(StringHelper::firstCharIndex("abc", 'z'), -1);

    struct Case {
        std::string text;
        std::string other;
        bool sub;
        bool starts;
        bool ends;
    } cases[] = {
        {"", "", true, true, true},
        {"abc", "", true, true, true},
        {"abc", "abc", true, true, true},
        {"abc", "ab", true, true, false},
        {"abc", "bc", true, false, true},
        {"abc", "b", true, false, false},
        {"abc", "abcd", false, false, false},
        {"abc", "ABC", false, false, false},
        {"ab", "xab", false, false, false},
    };
    for (const Case& c : cases) {
        const std::string row = "\"" + c.text + "\" / \"" + c.other + "\"";
        EXPECT_EQ(StringHelper::isSubStr(c.text, c.other), c.sub) << row;
        EXPECT_EQ(StringHelper::stringStartWith(c.text, c.other), c.starts) << row;
        EXPECT_EQ(StringHelper::stringEndWith(c.text, c.other), c.ends) << row;
    }
}

TEST(CaseText, AsciiLettersOnlyNeverATrailByte)
{
    // 丄 is 81 41 and 乤 is 81 61 in GBK: trail bytes that look like A and a.
    struct Case {
        std::string in;
        std::string lower;
        std::string upper;
        std::string firstLower;
        std::string firstUpper;
    } cases[] = {
        {"", "", "", "", ""},
        {"AbC1_z", "abc1_z", "ABC1_Z", "abC1_z", "AbC1_z"},
        {"丄乤", "丄乤", "丄乤", "丄乤", "丄乤"},
        {"A丄b乤C", "a丄b乤c", "A丄B乤C", "a丄b乤C", "A丄b乤C"},
        {"\xC0\xE9\x80Z", "\xC0\xE9\x80z", "\xC0\xE9\x80Z", "\xC0\xE9\x80Z", "\xC0\xE9\x80Z"},
        {"z\x81", "z\x81", "Z\x81", "z\x81", "Z\x81"},  // a lead byte with nothing after it
        {"user_Name", "user_name", "USER_NAME", "user_Name", "User_Name"},
    };
    for (const Case& c : cases) {
        const std::string hex = [&] {
            testing::internal::CaptureStdout();
            const std::string h = StringHelper::StringToHex(c.in);
            testing::internal::GetCapturedStdout();
            return h;
        }();
        EXPECT_EQ(StringHelper::strToLower(c.in), c.lower) << hex;
        EXPECT_EQ(StringHelper::strToUpper(c.in), c.upper) << hex;
        EXPECT_EQ(StringHelper::strFirstLower(c.in), c.firstLower) << hex;
        EXPECT_EQ(StringHelper::strFirstUpper(c.in), c.firstUpper) << hex;
    }
}

TEST(SplitText, EveryCharacterOfTheSetSeparates)
{
    struct Case {
        std::string text;
        const char* separators;
        std::string pieces;
    } cases[] = {
        {"a,,b,", ",", "[a][b]"},
        {"1:1,2:1", ",", "[1:1][2:1]"},
        {"x@#@y", "@#@", "[x][y]"},
        {"a@b#c", "@#@", "[a][b][c]"},
        {",,,", ",", ""},
        {"", ",", ""},
        {"", "", ""},
        {"abc", "", "[abc]"},
        {",a,", ",", "[a]"},
        {"C:\\data\\a.txt", "\\", "[C:][data][a.txt]"},
        {std::string("a,b\0,c", 6), ",", "[a][b]"},  // up to the first zero byte
        {"中,文", ",", "[中][文]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joined(StringHelper::splitString(c.text, c.separators)), c.pieces)
            << "\"" << c.text << "\" at \"" << c.separators << "\"";
    }
}

TEST(PathKindOnDisk, LineAndResultPerKind)
{
    vtrtest::TempDir dir;
    std::ofstream(dir.file("f.txt")) << "x";
    // The folder's name in GBK, as pathType is given it; made under its
    // native name, written here by hand.
    const std::string folder = winPath(dir.path()) + "\\数据";
    ASSERT_TRUE(vtrtest::makeDir(dir.file(VTR_NATIVE("数据"))));
#ifndef _WIN32
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
#endif

    struct Case {
        std::string path;
        int kind;
        std::string line;
    } cases[] = {
        {winPath(dir.path()), 0, "it's a directory\n"},
        {folder, 0, "it's a directory\n"},
        {winPath(dir.file("f.txt")), 1, "it's a file\n"},
#ifndef _WIN32
        {winPath(dir.file("pipe")), -1, "not file not directory\n"},
#endif
        {winPath(dir.file("missing")), -2, "error, doesn't exist\n"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        const int kind = StringHelper::pathType(c.path);
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.path;
        EXPECT_EQ(kind, c.kind) << c.path;
    }
#ifdef _WIN32
    GTEST_SKIP() << "no FIFOs on Windows: the kind that is neither file nor folder is not checked";
#endif
}

}  // namespace
