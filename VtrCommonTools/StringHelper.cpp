#include "StringHelper.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <sstream>

#include "VtrWinApi.h"

namespace VantorSpace {

namespace {

/// `t` as local time, formatted with `format` into a 64-byte buffer.
std::string formatLocal(time_t t, const char* format)
{
    const tm local = *std::localtime(&t);
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

/// Parses as atoi does, but clamps a value beyond int to the nearest limit
/// and never looks at the process-wide locale.
int parseInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude, stopping once it is past the range anyway.
    const int64_t limit = negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    if (magnitude > limit) {
        magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

/// The classic "C" locale of the C runtime, made once.
_locale_t classicCLocale()
{
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}

/// `value` in decimal text, classic notation.
template <class T>
std::string decimalText(T value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

}  // namespace

std::string StringHelper::createGUID()
{
    GUID guid;
    if (CoCreateGuid(&guid) != S_OK) {
        std::fprintf(stderr, "create guid error\n");
        return "error";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                  static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
                  guid.Data4[7]);
    std::printf("guid: %s\n", buf);
    return buf;
}

std::string StringHelper::currTimeStr(int form)
{
    const time_t now = std::time(nullptr);
    const std::string full = formatLocal(now, "%Y-%m-%d %H:%M:%S");
    SYSTEMTIME st;
    GetLocalTime(&st);

    switch (form) {
    case 1:
    case 4: {
        std::string digits = full;
        string_replace(digits, "-", "");
        string_replace(digits, ":", "");
        string_replace(digits, " ", "");
        return form == 1 ? digits : digits.substr(2);
    }
    case 2: {
        std::string dashed = full;
        string_replace(dashed, ":", "-");
        string_replace(dashed, " ", "-");
        return dashed;
    }
    case 3:
        return formatLocal(now, "%Y%m%d");
    case 5:
        return formatLocal(now, "%m%d%H%M%S");
    case 6:
        return int2String(st.wMinute) + int2String(st.wSecond) + int2String(st.wMilliseconds);
    case 7:
        return full + "." + int2String(st.wMilliseconds);
    default:
        return full;
    }
}

std::string StringHelper::dateTo(int days)
{
    const time_t now = std::time(nullptr);
    tm local = *std::localtime(&now);
    const time_t today = std::mktime(&local);
    const time_t then = today + static_cast<time_t>(int64_t(days) * 86400);
    return formatLocal(then, "%Y%m%d");
}

std::string StringHelper::doubleTostring(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(15);
    out << value;
    return out.str();
}

std::string StringHelper::int2String(int value) { return decimalText(value); }

std::string StringHelper::long2String(long value)
{
    if (value > INT_MAX) {
        value = INT_MAX;
    } else if (value < INT_MIN) {
        value = INT_MIN;
    }
    return decimalText(value);
}

int StringHelper::string2int(std::string text)
{
    if (text.empty()) {
        return 0;
    }
    return parseInt(text);
}

long StringHelper::string2long(std::string text)
{
    if (text.empty()) {
        return 0;
    }
    return parseInt(text);
}

double StringHelper::stringTodouble(std::string text)
{
    const _locale_t c = classicCLocale();
    if (c == nullptr) {
        // No locale object to be had: the process-wide locale is all there is.
        return std::strtod(text.c_str(), nullptr);
    }
    return _strtod_l(text.c_str(), nullptr, c);
}

void StringHelper::string_replace(std::string& text, const std::string& search,
                                  const std::string& replacement)
{
    if (search.empty()) {
        return;
    }
    size_t pos = text.find(search);
    while (pos != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos = text.find(search, pos + replacement.size());
    }
}

}  // namespace VantorSpace
