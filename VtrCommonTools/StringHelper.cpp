#include "StringHelper.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale>
#include <memory>
#include <sstream>

#include "VtrCalendar.h"
#include "VtrWinApi.h"

namespace VantorSpace {

namespace {

/// `t` as local time, formatted with `format` into a 64-byte buffer; ""
/// for a time the C runtime cannot express as local time.
std::string formatLocal(time_t t, const char* format)
{
    const tm* converted = std::localtime(&t);
    if (converted == nullptr) {
        return "";
    }
    const tm local = *converted;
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

/// `value` in decimal text: a minus sign for a negative value, the digits,
/// nothing else (no locale has a say in it).
template <class T>
std::string decimalText(T value)
{
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

using WideText = std::basic_string<WCHAR>;

/// Every character beyond the Basic Multilingual Plane (a surrogate pair, or
/// a surrogate alone) as one "?": GBK holds none of them, and Windows would
/// give one "?" for each half.
void outsideTheBmpAsOneUnknown(WideText& wide)
{
    WideText out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const unsigned unit = static_cast<unsigned>(wide[i]);
        if (unit < 0xD800 || unit > 0xDFFF) {
            out += wide[i];
            continue;
        }
        const bool pair = unit <= 0xDBFF && i + 1 < wide.size() &&
                          static_cast<unsigned>(wide[i + 1]) >= 0xDC00 &&
                          static_cast<unsigned>(wide[i + 1]) <= 0xDFFF;
        if (pair) {
            ++i;
        }
        out += static_cast<WCHAR>('?');
    }
    wide.swap(out);
}

/// `text` (up to its first zero byte) from code page `from` to code page
/// `to` through UTF-16, each step measured first; the terminating zero is
/// converted with the text. `adjust`, when given, may change the UTF-16 text
/// (its terminating zero included) before the second step.
std::string convertCodePage(const std::string& text, UINT from, UINT to,
                            void (*adjust)(WideText&))
{
    if (text.empty() || text[0] == '\0') {
        return "";
    }
    const int wideLen = MultiByteToWideChar(from, 0, text.c_str(), -1, nullptr, 0);
    if (wideLen <= 0) {
        return "";
    }
    WideText wide(static_cast<size_t>(wideLen), WCHAR(0));
    if (MultiByteToWideChar(from, 0, text.c_str(), -1, &wide[0], wideLen) != wideLen) {
        return "";
    }
    if (adjust != nullptr) {
        adjust(wide);
    }
    const int len = WideCharToMultiByte(to, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (len <= 0) {
        return "";
    }
    std::unique_ptr<char[]> out(new char[static_cast<size_t>(len)]);
    if (WideCharToMultiByte(to, 0, wide.c_str(), -1, out.get(), len, nullptr, nullptr) != len) {
        return "";
    }
    return std::string(out.get());
}

/// Replaces the zero-terminated text in `buffer` (of `capacity` bytes) by
/// what `convert` makes of it, when that and its zero fit.
void convertInPlace(char* buffer, size_t capacity, std::string (*convert)(const std::string&))
{
    if (buffer == nullptr || capacity == 0) {
        return;
    }
    const void* end = std::memchr(buffer, '\0', capacity);
    if (end == nullptr) {
        return;  // no terminated text within the buffer
    }
    const std::string result = convert(std::string(buffer, static_cast<const char*>(end) - buffer));
    if (result.size() + 1 > capacity) {
        return;
    }
    std::memcpy(buffer, result.c_str(), result.size() + 1);
}

/// A lead byte of a double-byte GBK character.
bool isGbkLead(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x81 && u <= 0xFE;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// `text` with every single-byte character mapped by `map`; both bytes of
/// a double-byte character are kept.
std::string mapSingleBytes(std::string text, char (*map)(char))
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (isGbkLead(text[i]) && i + 1 < text.size()) {
            ++i;  // the trail byte may look like a letter; it is none
            continue;
        }
        text[i] = map(text[i]);
    }
    return text;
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
    // Today as the time stamps have it: the C runtime's local time, which
    // follows TZ, where the system clock's local time on Windows does not.
    // Only when that cannot be had, the system clock's date.
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    const time_t now = std::time(nullptr);
    const tm* local = std::localtime(&now);
    if (local != nullptr) {
        year = local->tm_year + 1900;
        month = static_cast<unsigned>(local->tm_mon + 1);
        day = static_cast<unsigned>(local->tm_mday);
    } else {
        SYSTEMTIME st;
        GetLocalTime(&st);
        year = st.wYear;
        month = st.wMonth;
        day = st.wDay;
    }
    int64_t y = 0;
    unsigned m = 0;
    unsigned d = 0;
    vtrwin::civilFromDays(vtrwin::daysFromCivil(year, month, day) + days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld%02u%02u", static_cast<long long>(y), m, d);
    return buf;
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

// --- code pages -------------------------------------------------------------

std::string StringHelper::GBKToUTF8(const std::string& text)
{
    // GBK has no byte 0xFF, neither alone nor in a pair; Windows' code page
    // 936 reads it as the private character U+F8F5 all the same.
    std::string readable(text.c_str());
    std::replace(readable.begin(), readable.end(), '\xFF', '?');
    return convertCodePage(readable, CP_ACP, CP_UTF8, nullptr);
}

void StringHelper::GBKToUTF8(char*& buffer, size_t capacity)
{
    convertInPlace(buffer, capacity, [](const std::string& t) { return GBKToUTF8(t); });
}

std::string StringHelper::UTF8ToGBK(const std::string& text)
{
    return convertCodePage(text, CP_UTF8, CP_ACP, outsideTheBmpAsOneUnknown);
}

void StringHelper::UTF8ToGBK(char*& buffer, size_t capacity)
{
    convertInPlace(buffer, capacity, [](const std::string& t) { return UTF8ToGBK(t); });
}

// --- hexadecimal text --------------------------------------------------------

std::string StringHelper::StringToHex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        hex += digits[u >> 4];
        hex += digits[u & 0x0F];
    }
    std::printf("%s\n", hex.c_str());
    return hex;
}

std::string StringHelper::HexToStr(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (size_t i = 0; i < text.size(); i += 2) {
        const std::string piece = text.substr(i, 2);
        const long value = std::strtol(piece.c_str(), nullptr, 16);
        bytes += static_cast<char>(static_cast<unsigned long>(value) & 0xFF);
    }
    return bytes;
}

// --- trimming and searching ----------------------------------------------------

void StringHelper::TrimLeftSpace(std::string& text)
{
    text.erase(0, text.find_first_not_of(' '));
}

void StringHelper::TrimRightSpace(std::string& text)
{
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void StringHelper::TrimSpace(std::string& text)
{
    TrimLeftSpace(text);
    TrimRightSpace(text);
}

int StringHelper::firstCharIndex(std::string text, char c)
{
    const size_t pos = text.find(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int StringHelper::lastCharIndex(std::string text, char c)
{
    const size_t pos = text.rfind(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

bool StringHelper::isSubStr(std::string text, std::string part)
{
    return text.find(part) != std::string::npos;
}

bool StringHelper::stringStartWith(std::string text, std::string start)
{
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool StringHelper::stringEndWith(std::string text, std::string end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// --- case --------------------------------------------------------------------

std::string StringHelper::strToLower(std::string text) { return mapSingleBytes(text, asciiLower); }

std::string StringHelper::strToUpper(std::string text) { return mapSingleBytes(text, asciiUpper); }

std::string StringHelper::strFirstLower(std::string text)
{
    if (!text.empty()) {
        text[0] = asciiLower(text[0]);
    }
    return text;
}

std::string StringHelper::strFirstUpper(std::string text)
{
    if (!text.empty()) {
        text[0] = asciiUpper(text[0]);
    }
    return text;
}

// --- splitting and paths ---------------------------------------------------------

std::vector<std::string> StringHelper::splitString(std::string text, const char* separators)
{
    // As strtok over a copy, without its hidden state.
    std::vector<std::string> pieces;
    const std::string body(text.c_str());
    const std::string set(separators != nullptr ? separators : "");
    size_t pos = 0;
    while (pos < body.size()) {
        const size_t start = body.find_first_not_of(set, pos);
        if (start == std::string::npos) {
            break;
        }
        size_t end = set.empty() ? std::string::npos : body.find_first_of(set, start);
        if (end == std::string::npos) {
            end = body.size();
        }
        pieces.push_back(body.substr(start, end - start));
        pos = end;
    }
    return pieces;
}

int StringHelper::pathType(std::string path)
{
    struct _stat64i32 st;
    if (_stat64i32(path.c_str(), &st) != 0) {
        std::printf("error, doesn't exist\n");
        return -2;
    }
    if ((st.st_mode & _S_IFDIR) != 0) {
        std::printf("it's a directory\n");
        return 0;
    }
    if ((st.st_mode & _S_IFREG) != 0) {
        std::printf("it's a file\n");
        return 1;
    }
    std::printf("not file not directory\n");
    return -1;
}

}  // namespace VantorSpace
