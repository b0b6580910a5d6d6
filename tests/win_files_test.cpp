// The Windows API and C-runtime stand-ins for code pages, file times,
// listings and file handles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "VtrWinApi.h"

namespace {

using vtrtest::winPath;

// Narrow literals of this file are GBK at run time; u8 literals are UTF-8.
const bool shanghaiTime = [] {
    // This runs while the file's globals are initialized, before the tests start. The last
    // argument replaces a TZ that is already set, and tzset then makes the C library read the new
    // value.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    return true;
}();

TEST(WideChar, MeasureConvertAndRefuseShortBuffers)
{
    // "中a" in GBK: three bytes, two UTF-16 units, three with the zero.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "中a", -1, nullptr, 0), 3);
    // With an explicit length of 3 only those bytes are converted, so no terminating zero is
    // counted: 2 units where -1 gives 3.
    EXPECT_EQ(MultiByteToWideChar(936, 0, "中a", 3, nullptr, 0), 2);
    WCHAR wide[8];
    // The filler makes writes visible: a refused call has to leave the first unit alone, and a
    // successful one must not write past its third.
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "中a", -1, wide, 2), 0);  // no room for the zero
    EXPECT_EQ(wide[0], u'#');
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "中a", -1, wide, 8), 3);
    // The explicit length keeps the final zero in both strings; without it the comparison would
    // stop short of the terminator.
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"中a\0", 3));
    EXPECT_EQ(wide[3], u'#');

    char narrow[8];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    // The input is the zero-terminated text left in the wide buffer by the conversion above. In
    // UTF-8 it takes 3 bytes for the Chinese character, 1 for the letter and 1 for the zero.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, narrow, 4, nullptr, nullptr), 0);
    EXPECT_EQ(narrow[0], '#');
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, narrow, 8, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(narrow, 5), std::string(u8"中a\0", 5));

    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -1, wide, 8), 0);  // not supplied here
    // A length of 0 is refused with 0, unlike -1, which means "up to the terminating zero".
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "", 0, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 8), 0);
}

TEST(WideChar, ReplacementCharacters)
{
    struct Case {
        const char* label;
        std::u16string in;
        UINT codePage;
        const char* defaultChar;
        std::string out;
        BOOL used;
    } cases[] = {
        {"held by GBK", u"中", CP_ACP, nullptr, "中", FALSE},
        {"not held by GBK", u"aßb", CP_ACP, nullptr, "a?b", TRUE},
        {"own default character", u"aßb", CP_ACP, "*", "a*b", TRUE},
        {"surrogate pair into GBK", u"x😀y", CP_ACP, nullptr, "x?y", TRUE},
        {"surrogate pair into UTF-8", u"😀", CP_UTF8, nullptr, u8"😀", FALSE},
        {"lone surrogate into UTF-8", std::u16string(1, char16_t(0xD800)), CP_UTF8, nullptr,
         "\xEF\xBF\xBD", TRUE},
    };
    // A surrogate pair is one character, so it yields a single replacement and not two. The flag
    // must also be raised for the lone surrogate, which becomes U+FFFD in UTF-8.
    for (const Case& c : cases) {
        char out[32] = {0};
        // Starting at 7, neither TRUE nor FALSE, proves that the call writes the flag even when
        // nothing was replaced.
        BOOL used = 7;
        const int n = WideCharToMultiByte(c.codePage, 0, c.in.data(), int(c.in.size()), out,
                                          sizeof out, c.defaultChar, &used);
        // The input length is explicit, so the output has no terminating zero and the string is
        // built from the returned count. A result of 0 or less reads as empty text.
        EXPECT_EQ(std::string(out, size_t(n > 0 ? n : 0)), c.out) << c.label;
        EXPECT_EQ(used, c.used) << c.label;
    }

    // Unreadable input: "?" from GBK, U+FFFD from UTF-8.
    WCHAR wide[8];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\xFF", 2, wide, 8), 2);
    EXPECT_EQ(wide[1], u'?');
    // The two bytes begin a three-byte sequence that the letter b does not complete. Together they
    // become one U+FFFD and the b survives, hence 3 units. The literal is split so that b is not
    // taken as another hex digit of the escape.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xE4\xB8" "b", 4, wide, 8), 3);
    EXPECT_EQ(wide[1], char16_t(0xFFFD));
    EXPECT_EQ(wide[2], u'b');
}

// Builds a FILETIME whose fields are exactly the given ones, with no time zone applied, so
// expected values do not depend on TZ.
FILETIME localFileTime(int y, int mo, int d, int h, int mi, int s)
{
    tm t{};
    // tm counts years from 1900 and months from 0.
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    const int64_t utc = int64_t(timegm(&t));  // the local fields read as UTC
    // A FILETIME counts steps of 100 nanoseconds from 1601, so seconds are multiplied by
    // 10,000,000 and the distance from 1601 to 1970 is added. The start of 1970 gives exactly that
    // constant.
    const uint64_t ticks = uint64_t(utc * 10000000 + 116444736000000000LL);
    // The 64-bit count is split into its low and high 32 bits, low half first as in the struct.
    return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}

TEST(FileTimes, DosDateAndTimeRange)
{
    struct Case {
        int y, mo, d, h, mi, s;
        BOOL ok;
        WORD date;
        WORD time;
    } cases[] = {
        {1980, 1, 1, 0, 0, 0, TRUE, 0x0021, 0x0000},
        {2024, 10, 29, 14, 3, 7, TRUE, WORD((44 << 9) | (10 << 5) | 29), WORD((14 << 11) | (3 << 5) | 3)},
        {2107, 12, 31, 23, 59, 59, TRUE, WORD((127 << 9) | (12 << 5) | 31), WORD((23 << 11) | (59 << 5) | 29)},
        {1979, 12, 31, 23, 59, 59, FALSE, 0, 0},
        {2108, 1, 1, 0, 0, 0, FALSE, 0, 0},
    };
    // A DOS date packs the year since 1980, the month and the day; the time packs hour, minute and
    // half the seconds. For 2024-10-29 14:03:07 the year field is 44 and the seconds field is 3.
    // Seven bits for the year end the range at 1980 + 127 = 2107.
    for (const Case& c : cases) {
        const FILETIME ft = localFileTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        WORD date = 0;
        WORD time = 0;
        EXPECT_EQ(FileTimeToDosDateTime(&ft, &date, &time), c.ok) << c.y;
        if (!c.ok) {
            continue;
        }
        EXPECT_EQ(date, c.date) << c.y;
        EXPECT_EQ(time, c.time) << c.y;
        FILETIME back{};
        ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back)) << c.y;
        // Halving the seconds loses the odd one, so the way back yields 6 for 7 and 58 for 59.
        const FILETIME even = localFileTime(c.y, c.mo, c.d, c.h, c.mi, c.s - c.s % 2);
        EXPECT_EQ(back.dwLowDateTime, even.dwLowDateTime) << c.y;
        EXPECT_EQ(back.dwHighDateTime, even.dwHighDateTime) << c.y;
    }

    FILETIME ft{};
    EXPECT_FALSE(DosDateTimeToFileTime(0, 0, &ft));                        // month 0
    // Year field 43 is 2023, not a leap year, so the day must be checked against the month's real
    // length; field 44 on the next line is 2024 and passes.
    EXPECT_FALSE(DosDateTimeToFileTime(WORD((43 << 9) | (2 << 5) | 29), 0, &ft));  // 2023-02-29
    EXPECT_TRUE(DosDateTimeToFileTime(WORD((44 << 9) | (2 << 5) | 29), 0, &ft));   // 2024-02-29
    EXPECT_FALSE(DosDateTimeToFileTime(0x0021, WORD(24 << 11), &ft));      // hour 24

    // Shanghai is eight hours ahead of UTC.
    const FILETIME utc = localFileTime(2024, 1, 1, 0, 0, 0);
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    const FILETIME eight = localFileTime(2024, 1, 1, 8, 0, 0);
    EXPECT_EQ(local.dwLowDateTime, eight.dwLowDateTime);
    FILETIME again{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
    EXPECT_EQ(again.dwLowDateTime, utc.dwLowDateTime);
    EXPECT_EQ(again.dwHighDateTime, utc.dwHighDateTime);
}

TEST(Listings, EntriesWithWindowsAttributes)
{
    vtrtest::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
    std::ofstream(dir.file(u8"数据.txt")) << "12345";
    ASSERT_EQ(symlink(dir.file("sub").c_str(), dir.file("dirlink").c_str()), 0);
    ASSERT_EQ(symlink(dir.file(u8"数据.txt").c_str(), dir.file("filelink").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()), 0);

    // Keyed by name because the order of a listing is not fixed. The fields are copied out at each
    // step, since the next call reuses the same entry.
    std::map<std::string, std::pair<unsigned, _fsize_t>> seen;
    _finddata64i32_t entry;
    const intptr_t h = _findfirst64i32((winPath(dir.path()) + "\\*.*").c_str(), &entry);
    ASSERT_NE(h, -1);
    do {
        seen[entry.name] = {entry.attrib, entry.size};
        if (std::string(entry.name) == "sub") {
            // Removing the folder also leaves dirlink without a target. Its folder bit is still
            // expected below, whichever of the two is listed first, so attributes cannot be looked
            // up late.
            rmdir(dir.file("sub").c_str());  // a listing keeps what it found
        }
    } while (_findnext64i32(h, &entry) == 0);
    EXPECT_EQ(_findclose(h), 0);

    const unsigned link = FILE_ATTRIBUTE_REPARSE_POINT;
    const std::map<std::string, std::pair<unsigned, _fsize_t>> expected = {
        {".", {_A_SUBDIR, 0}},      {"..", {_A_SUBDIR, 0}},
        {"sub", {_A_SUBDIR, 0}},    {"数据.txt", {_A_ARCH, 5}},
        {"dirlink", {link, 0}},     {"filelink", {link, 0}},
        {"dangling", {link, 0}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (const auto& e : expected) {
        // The presence check has to stop the test first, because indexing the map with a missing
        // name would insert an empty entry.
        ASSERT_EQ(seen.count(e.first), 1u) << e.first;
        EXPECT_EQ(seen[e.first].second, e.second.second) << e.first;
        // Only the folder, archive and link bits are compared; other attribute bits may vary
        // without failing the test.
        const unsigned kind = seen[e.first].first & (_A_SUBDIR | _A_ARCH | link);
        // The link to a folder is listed with the folder bit, as Windows does.
        const unsigned want = e.first == "dirlink" ? (link | _A_SUBDIR) : e.second.first;
        EXPECT_EQ(kind, want) << e.first;
    }

    // A missing folder and a pattern without matches both give -1, so there is no handle to close
    // in either case.
    EXPECT_EQ(_findfirst64i32((winPath(dir.path()) + "\\missing\\*.*").c_str(), &entry), -1);
    EXPECT_EQ(_findfirst64i32((winPath(dir.path()) + "\\*.none").c_str(), &entry), -1);
}

TEST(FolderCalls, LinksAndFoldersAsWindowsHandlesThem)
{
    vtrtest::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("d").c_str(), 0700), 0);
    std::ofstream(dir.file("d/f")) << "x";
    ASSERT_EQ(symlink(dir.file("d").c_str(), dir.file("dirlink").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("d/f").c_str(), dir.file("filelink").c_str()), 0);

    // A link to a file is refused, while the link to a folder on the next line is removed like a
    // folder.
    EXPECT_EQ(_rmdir(winPath(dir.file("filelink")).c_str()), -1);
    EXPECT_EQ(_rmdir(winPath(dir.file("dirlink")).c_str()), 0);  // the link only
    struct stat st {};
    // lstat looks at the link itself and so shows that it is gone; stat on the file inside shows
    // that the target folder kept its content.
    EXPECT_NE(lstat(dir.file("dirlink").c_str(), &st), 0);
    EXPECT_EQ(stat(dir.file("d/f").c_str(), &st), 0);

    EXPECT_EQ(_fsopen(winPath(dir.file("d")).c_str(), "rb", _SH_DENYNO), nullptr);
    EXPECT_EQ(CreateFileA(winPath(dir.file("d")).c_str(), GENERIC_WRITE, 0, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // The arguments match the refused call above except for FILE_FLAG_BACKUP_SEMANTICS, so that
    // flag alone decides whether a folder can be opened.
    HANDLE h = CreateFileA(winPath(dir.file("d")).c_str(), GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(h));

    struct _stat64i32 s {};
    ASSERT_EQ(_stat64i32(winPath(dir.file("d")).c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & _S_IFMT, _S_IFDIR);
    ASSERT_EQ(_stat64i32(winPath(dir.file("d/f")).c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & _S_IFMT, _S_IFREG);
    EXPECT_EQ(s.st_size, 1);
}

TEST(ModulePath, CutToTheBuffer)
{
    char full[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, full, MAX_PATH);
    ASSERT_GT(n, 3u);
    // A result below the buffer size means the path was not cut; a cut one returns the full size,
    // as the small buffer shows.
    ASSERT_LT(n, DWORD(MAX_PATH));
    EXPECT_EQ(std::string(full, 3), "C:\\");
    char small[4];
    // Four bytes hold the three characters of the drive root and a terminating zero, so the cut
    // text is still a valid C string.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), DWORD(sizeof small));
    EXPECT_EQ(std::string(small), "C:\\");
}

}  // namespace
