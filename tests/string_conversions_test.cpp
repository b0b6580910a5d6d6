// StringHelper's numbers as text and back, time stamps, GUID text and
// replacing.

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "StringHelper.h"
#include "TestSupport.h"

using namespace VantorSpace;

namespace {

using vtrtest::setTimeZone;
const char* const kShanghai = vtrtest::kShanghaiZone;

// Time stamps are checked against the time zone the tests are meant for,
// also when the executable is run by hand.
const bool shanghaiTime = [] {
    setTimeZone(kShanghai);
    return true;
}();

/// `t` as UTC calendar time.
tm utcOf(time_t t)
{
    tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    return utc;
}

/// Whether `text` has the shape `shape`: a 'd' there stands for any decimal
/// digit, every other character for itself.
bool hasShape(const std::string& text, const std::string& shape)
{
    if (text.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

/// Whether `text` is a millisecond as int2String writes it: 0 to 999 with
/// no leading zeros.
bool isMillisecondText(const std::string& text)
{
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    return text.find_first_not_of("0123456789") == std::string::npos;
}

/// `text` without every character that is not a decimal digit.
std::string digitsOf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            out += c;
        }
    }
    return out;
}

TEST(TimeStamp, EveryFormHasItsShape)
{
    const std::string full = "dddd-dd-dd dd:dd:dd";
    struct Case {
        int form;
        std::string shape;
    } cases[] = {
        {0, full},
        {-1, full},
        {8, full},
        {100, full},
        {INT_MIN, full},
        {1, "dddddddddddddd"},
        {2, "dddd-dd-dd-dd-dd-dd"},
        {3, "dddddddd"},
        {4, "dddddddddddd"},
        {5, "dddddddddd"},
    };
    for (const Case& c : cases) {
        const std::string text = StringHelper::currTimeStr(c.form);
        EXPECT_TRUE(hasShape(text, c.shape)) << "form " << c.form << ": \"" << text << "\"";
    }

    const std::string f6 = StringHelper::currTimeStr(6);
    EXPECT_GE(f6.size(), 3u) << f6;
    EXPECT_LE(f6.size(), 7u) << f6;
    EXPECT_EQ(digitsOf(f6), f6);

    const std::string f7 = StringHelper::currTimeStr(7);
    ASSERT_GT(f7.size(), 20u) << f7;
    EXPECT_TRUE(hasShape(f7.substr(0, 20), full + ".")) << f7;
    EXPECT_TRUE(isMillisecondText(f7.substr(20))) << f7;
}

TEST(TimeStamp, FormsAgreeWithEachOtherAndWithTheLocalClock)
{
    // Read everything within one second, as seen by the calendar clock.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const time_t before = std::time(nullptr);
        const std::string f0 = StringHelper::currTimeStr(0);
        const std::string f1 = StringHelper::currTimeStr(1);
        const std::string f2 = StringHelper::currTimeStr(2);
        const std::string f3 = StringHelper::currTimeStr(3);
        const std::string f4 = StringHelper::currTimeStr(4);
        const std::string f5 = StringHelper::currTimeStr(5);
        const std::string f7 = StringHelper::currTimeStr(7);
        const std::string again = StringHelper::currTimeStr(0);
        const time_t after = std::time(nullptr);
        if (before != after || f0 != again) {
            continue;
        }

        // China Standard Time: UTC + 8 hours, no daylight saving.
        const tm utc = utcOf(before + 8 * 3600);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &utc);
        EXPECT_EQ(f0, expected);

        const std::string digits = digitsOf(f0);
        EXPECT_EQ(f1, digits);
        std::string dashed = f0;
        dashed[10] = '-';
        dashed[13] = '-';
        dashed[16] = '-';
        EXPECT_EQ(f2, dashed);
        EXPECT_EQ(f3, digits.substr(0, 8));
        EXPECT_EQ(f4, digits.substr(2));
        EXPECT_EQ(f5, digits.substr(4));
        EXPECT_EQ(f7.substr(0, 20), f0 + ".");
        return;
    }
    FAIL() << "the clock never held still for one second";
}

TEST(TimeStamp, MinuteSecondFormFollowsTheSystemClock)
{
    // Form 6 comes from the millisecond clock, form 0 from the calendar
    // clock; at a second's edge the two may disagree, so try a few times.
    std::string last;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string f0 = StringHelper::currTimeStr(0);
        const std::string f6 = StringHelper::currTimeStr(6);
        const std::string prefix = std::to_string(std::atoi(f0.substr(14, 2).c_str())) +
                                   std::to_string(std::atoi(f0.substr(17, 2).c_str()));
        if (f6.compare(0, prefix.size(), prefix) == 0 &&
            isMillisecondText(f6.substr(prefix.size()))) {
            return;
        }
        last = f0 + " / " + f6;
    }
    FAIL() << "form 6 never matched the minute and second of form 0; last: " << last;
}

/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

/// The civil date of a day count since 1970-01-01, as "%Y%m%d".
std::string civilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long y = yoe + era * 400 + (m <= 2);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld%02d%02d", y, m, d);
    return buf;
}

TEST(DateOffset, DaysFromTodayIncludingBeyondThe32BitProduct)
{
    // 24855 days is the last offset whose seconds fit 32 bits; the later ones
    // only come out right when the product is taken in 64 bits. The dates
    // reached lie outside the years in which Shanghai kept daylight saving.
    const int offsets[] = {0, -2, 1, 31, 366, 24855, 24856, 30000, 100000, -24855, -24856};
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string today = StringHelper::currTimeStr(3);
        ASSERT_TRUE(hasShape(today, "dddddddd")) << today;
        const long long base = daysFromCivil(std::atoi(today.substr(0, 4).c_str()),
                                             std::atoi(today.substr(4, 2).c_str()),
                                             std::atoi(today.substr(6, 2).c_str()));
        std::string results[sizeof offsets / sizeof offsets[0]];
        for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i) {
            results[i] = StringHelper::dateTo(offsets[i]);
        }
        if (StringHelper::currTimeStr(3) != today) {
            continue;  // midnight passed meanwhile
        }
        EXPECT_EQ(results[0], today);
        for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i) {
            EXPECT_EQ(results[i], civilFromDays(base + offsets[i])) << "days " << offsets[i];
        }
        return;
    }
    FAIL() << "midnight kept passing";
}

TEST(DateOffset, CountsFromTheDateOfTheTimeStampsWhateverTheZone)
{
    // UTC+14 and UTC-12 are 26 hours apart, so their dates always differ:
    // whatever zone the system clock keeps (on Windows it does not follow
    // TZ), its date is not the date of at least one of them, and a date
    // counted from the system clock's day would be a day or two off there.
    struct Case {
        const char* tz;
        int days;
    } cases[] = {
        {"AAA-14", 0}, {"AAA-14", -2}, {"AAA-14", 1},
        {"BBB+12", 0}, {"BBB+12", -2}, {"BBB+12", 1},
    };
    struct BackToShanghai {
        ~BackToShanghai() { setTimeZone(kShanghai); }
    } backToShanghai;
    for (const Case& c : cases) {
        setTimeZone(c.tz);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::string today = StringHelper::currTimeStr(3);
            const std::string result = StringHelper::dateTo(c.days);
            if (StringHelper::currTimeStr(3) != today) {
                continue;  // midnight passed meanwhile
            }
            ASSERT_TRUE(hasShape(today, "dddddddd")) << c.tz << ": " << today;
            const long long base = daysFromCivil(std::atoi(today.substr(0, 4).c_str()),
                                                 std::atoi(today.substr(4, 2).c_str()),
                                                 std::atoi(today.substr(6, 2).c_str()));
            EXPECT_EQ(result, civilFromDays(base + c.days)) << "TZ " << c.tz << ", days " << c.days;
            break;
        }
    }
}

/// Whether `c` is a hexadecimal digit of the given case (digits count for both).
bool isHexDigit(char c, bool upper)
{
    if (c >= '0' && c <= '9') {
        return true;
    }
    return upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f');
}

TEST(Guid, TextFormatAndStdoutLine)
{
    std::set<std::string> seen;
    bool letterInThirdGroup = false;
    bool letterElsewhere = false;
    for (int round = 0; round < 20; ++round) {
        testing::internal::CaptureStdout();
        const std::string guid = StringHelper::createGUID();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "guid: " + guid + "\n");

        ASSERT_EQ(guid.size(), 36u) << guid;
        for (size_t i = 0; i < guid.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(guid[i], '-') << guid << " at " << i;
                continue;
            }
            const bool third = i > 13 && i < 18;
            EXPECT_TRUE(isHexDigit(guid[i], !third)) << guid << " at " << i;
            if (guid[i] > '9') {
                (third ? letterInThirdGroup : letterElsewhere) = true;
            }
        }
        EXPECT_EQ(guid[14], '4') << "version 4: " << guid;
        EXPECT_NE(std::strchr("89AB", guid[19]), nullptr) << "variant: " << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 20u) << "GUIDs repeat";
    // Twenty random GUIDs without a letter would hide a wrong case.
    EXPECT_TRUE(letterInThirdGroup);
    EXPECT_TRUE(letterElsewhere);
}

TEST(NumberText, IntegersAsText)
{
    struct Case {
        long value;
        const char* asInt;   // int2String, for values inside int
        const char* asLong;  // long2String
    } cases[] = {
        {0, "0", "0"},
        {42, "42", "42"},
        {-7, "-7", "-7"},
        {1234567, "1234567", "1234567"},
        {INT_MAX, "2147483647", "2147483647"},
        {INT_MIN, "-2147483648", "-2147483648"},
#if LONG_MAX > INT_MAX
        // `long` is 32-bit on the target systems: wider values go to the limit.
        // Where `long` is 32-bit itself, no such value exists.
        {5000000000L, nullptr, "2147483647"},
        {-5000000000L, nullptr, "-2147483648"},
#endif
        {LONG_MAX, nullptr, "2147483647"},
        {LONG_MIN, nullptr, "-2147483648"},
    };
    for (const Case& c : cases) {
        if (c.asInt != nullptr) {
            EXPECT_EQ(StringHelper::int2String(static_cast<int>(c.value)), c.asInt)
                << "value " << c.value;
        }
        EXPECT_EQ(StringHelper::long2String(c.value), c.asLong) << "value " << c.value;
    }
}

TEST(NumberText, TextAsIntegers)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42abc", 42},
        {"-7", -7},
        {"+15", 15},
        {"\t\n\v\f\r 8", 8},
        {"007", 7},
        {"12 34", 12},
        {"- 5", 0},
        {"--5", 0},
        {"0x1A", 0},
        {"3.9", 3},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"000000000000000000000012", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::string2int(c.text), c.expected) << "text \"" << c.text << "\"";
        EXPECT_EQ(StringHelper::string2long(c.text), long(c.expected))
            << "text \"" << c.text << "\"";
    }
}

TEST(NumberText, DoublesAsText)
{
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {100.0, "100"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789.123456789, "123456789.123457"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1e+15"},
        {1e20, "1e+20"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234e-05"},
        {-2.5e-7, "-2.5e-07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::doubleTostring(c.value), c.expected) << "value " << c.expected;
    }
}

TEST(NumberText, TextAsDoubles)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"2.5e3", 2500.0},
        {"  -1.25xyz", -1.25},
        {"+.5", 0.5},
        {"1,5", 1.0},
        {"7.", 7.0},
        {"1e", 1.0},
        {"123456789.123457", 123456789.123457},
        {"1e400", HUGE_VAL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::stringTodouble(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

/// Puts the process-wide locales back as they were.
class GlobalLocaleGuard {
public:
    GlobalLocaleGuard() : _cpp(std::locale()), _c(std::setlocale(LC_ALL, nullptr)) {}
    ~GlobalLocaleGuard()
    {
        std::locale::global(_cpp);
        std::setlocale(LC_ALL, _c.c_str());
    }
    GlobalLocaleGuard(const GlobalLocaleGuard&) = delete;
    GlobalLocaleGuard& operator=(const GlobalLocaleGuard&) = delete;

private:
    std::locale _cpp;
    std::string _c;
};

/// Number punctuation of many European locales: decimal comma, grouping
/// points.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

/// The number conversions, as a locale with a decimal comma would spoil them.
void expectClassicNumbers()
{
    EXPECT_EQ(StringHelper::doubleTostring(1234567.5), "1234567.5");
    EXPECT_EQ(StringHelper::doubleTostring(-0.25), "-0.25");
    EXPECT_EQ(StringHelper::int2String(1234567), "1234567");
    EXPECT_EQ(StringHelper::long2String(-1234567), "-1234567");
    EXPECT_EQ(StringHelper::stringTodouble("1.5"), 1.5);
    EXPECT_EQ(StringHelper::stringTodouble("1,5"), 1.0);
    EXPECT_EQ(StringHelper::string2int("1.234"), 1);
}

TEST(NumberText, IgnoresTheGlobalCppLocale)
{
    GlobalLocaleGuard guard;
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1.234,5") << "the test locale did not take effect";

    expectClassicNumbers();
}

TEST(NumberText, IgnoresTheGlobalCLocale)
{
    GlobalLocaleGuard guard;
    const char* names[] = {
#ifdef _WIN32
        // The MS C runtime's names of locales.
        "German_Germany.1252", "French_France.1252", "de-DE", "fr-FR",
#else
        "de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8",
        "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8", "it_IT.UTF-8",
#endif
    };
    const char* found = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        GTEST_SKIP() << "no C locale with a decimal comma is installed";
    }
    // The C++ side too, so that a named global locale cannot slip through,
    // where the C++ library has named locales (MinGW's knows only "C").
#ifdef _WIN32
    try {
        std::locale::global(std::locale(found));
    } catch (const std::runtime_error&) {
    }
#else
    std::locale::global(std::locale(found));
#endif

    expectClassicNumbers();
}

TEST(Replace, EveryOccurrenceLeftToRightInOnePass)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},        // replacement holds the search text
        {"abab", "ab", "ba", "baba"},        // inserted end + following text not rescanned
        {"aaaa", "aa", "b", "bb"},           // occurrences do not overlap
        {"1-2-3", "-", "", "123"},
        {"2024-10-29 14:03:07", ":", "-", "2024-10-29 14-03-07"},
        {"xyz", "q", "r", "xyz"},
        {"", "a", "b", ""},
        {"abc", "abc", "", ""},
        {"abc", "abcd", "x", "abc"},
        {"a.b.c", ".", "::", "a::b::c"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        StringHelper::string_replace(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << "\"" << c.text << "\" \"" << c.search << "\" -> \""
                                    << c.replacement << "\"";
    }
}

TEST(Replace, EmptySearchTextEnds)
{
    std::string text = "abc";
    StringHelper::string_replace(text, "", "x");
    EXPECT_EQ(text, "abc");
}

}  // namespace
