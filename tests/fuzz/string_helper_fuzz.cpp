// The text helpers under arbitrary input: splitting, number conversions and
// code-page conversions. The first line of the input is a separator set and
// the rest the text to split; the whole input is also read as a number, and
// its first bytes as an int, a long and a double to write and read back.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "StringHelper.h"

using VantorSpace::StringHelper;

namespace {

/// The maximal runs of `text` (up to its first zero byte) without a byte of
/// `separators` (up to its first zero byte).
std::vector<std::string> runs(const std::string& text, const std::string& separators)
{
    const std::string body(text.c_str());
    const std::string set(separators.c_str());
    std::vector<std::string> out;
    std::string run;
    for (const char c : body) {
        if (set.find(c) != std::string::npos) {
            if (!run.empty()) {
                out.push_back(run);
            }
            run.clear();
        } else {
            run += c;
        }
    }
    if (!run.empty()) {
        out.push_back(run);
    }
    return out;
}

/// strtoll's reading of `text` (C locale), clamped to [low, high].
long long clampedDecimal(const std::string& text, long long low, long long high)
{
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value < low ? low : value > high ? high : value;
}

template <class T>
T bytesAs(const std::string& input)
{
    T value{};
    std::memcpy(&value, input.data(), std::min(sizeof value, input.size()));
    return value;
}

void splitting(const std::string& input)
{
    const size_t newline = input.find('\n');
    const std::string separators = newline == std::string::npos ? "" : input.substr(0, newline);
    const std::string text = newline == std::string::npos ? input : input.substr(newline + 1);
    const std::vector<std::string> pieces = StringHelper::splitString(text, separators.c_str());
    vtrfuzz::check(pieces == runs(text, separators), "the pieces are the maximal runs", input);
}

void numbers(const std::string& input)
{
    vtrfuzz::check(StringHelper::string2int(input) == clampedDecimal(input, INT_MIN, INT_MAX),
                   "string2int reads as atoi, clamped to int", input);
    vtrfuzz::check(StringHelper::string2long(input) == clampedDecimal(input, INT_MIN, INT_MAX),
                   "string2long reads as atoi, clamped to 32 bits", input);

    const double read = StringHelper::stringTodouble(input);
    const double expected = std::strtod(input.c_str(), nullptr);  // the fuzzer runs in "C"
    vtrfuzz::check(read == expected || (std::isnan(read) && std::isnan(expected)),
                   "stringTodouble reads as strtod in the C locale", input);

    const int i = bytesAs<int>(input);
    vtrfuzz::check(StringHelper::int2String(i) == std::to_string(i), "int2String is decimal",
                   input);
    vtrfuzz::check(StringHelper::string2int(StringHelper::int2String(i)) == i, "an int reads back",
                   input);

    const long l = bytesAs<long>(input);
    const long clamped = l < INT_MIN ? INT_MIN : l > INT_MAX ? INT_MAX : l;
    vtrfuzz::check(StringHelper::long2String(l) == std::to_string(clamped),
                   "long2String writes the value clamped to 32 bits", input);
    vtrfuzz::check(StringHelper::string2long(StringHelper::long2String(l)) == clamped,
                   "a long reads back clamped", input);

    const double d = bytesAs<double>(input);
    const double back = StringHelper::stringTodouble(StringHelper::doubleTostring(d));
    if (std::isnan(d)) {
        vtrfuzz::check(std::isnan(back), "NaN reads back as NaN", input);
    } else if (std::isinf(d)) {
        vtrfuzz::check(back == d, "an infinity reads back", input);
    } else if (std::isinf(back)) {
        // Rounded to 15 digits, the largest values lie beyond the range.
        vtrfuzz::check(std::fabs(d) > 1.79769313486231e308 && std::signbit(back) == std::signbit(d),
                       "only a value next to the largest reads back as infinite",
                       StringHelper::doubleTostring(d));
    } else {
        // 15 significant digits: within a few units of the 15th digit.
        vtrfuzz::check(std::fabs(back - d) <= std::fabs(d) * 1e-14,
                       "a double reads back to 15 digits", StringHelper::doubleTostring(d));
    }
}

/// The buffer form of a conversion against its text form: with room, the
/// same text; without, the buffer as it was. Never a byte past the buffer.
void bufferConversion(const std::string& input, std::string (*text)(const std::string&),
                      void (*buffer)(char*&, size_t))
{
    const std::string converted = text(input);
    const std::string content(input.c_str());
    for (const size_t capacity : {content.size() + 1, converted.size() + 1}) {
        std::vector<char> bytes(capacity, 'x');
        std::memcpy(bytes.data(), content.c_str(), std::min(capacity, content.size() + 1));
        const std::vector<char> before = bytes;
        char* p = bytes.data();
        buffer(p, capacity);
        vtrfuzz::check(p == bytes.data(), "the buffer pointer stays", input);
        if (content.size() + 1 > capacity) {
            vtrfuzz::check(bytes == before, "a buffer without its text's zero is left", input);
        } else if (converted.size() + 1 <= capacity) {
            vtrfuzz::check(std::string(bytes.data()) == converted,
                           "the buffer gets the converted text", input);
        } else {
            vtrfuzz::check(bytes == before, "a buffer without room is left", input);
        }
    }
}

void codePages(const std::string& input)
{
    const std::string utf8 = StringHelper::GBKToUTF8(input);
    const std::string gbk = StringHelper::UTF8ToGBK(input);
    const std::string content(input.c_str());
    // Text of the code page without unreadable bytes comes back as it was.
    if (content.find('?') == std::string::npos && utf8.find('?') == std::string::npos) {
        vtrfuzz::check(StringHelper::UTF8ToGBK(utf8) == content, "GBK text reads back", input);
    }
    if (content.find('?') == std::string::npos && gbk.find('?') == std::string::npos &&
        content.find("\xEF\xBF\xBD") == std::string::npos) {
        vtrfuzz::check(StringHelper::GBKToUTF8(gbk) == content, "UTF-8 text reads back", input);
    }
    bufferConversion(input, StringHelper::GBKToUTF8, StringHelper::GBKToUTF8);
    bufferConversion(input, StringHelper::UTF8ToGBK, StringHelper::UTF8ToGBK);
}

void textOps(const std::string& input)
{
    const std::string lower = StringHelper::strToLower(input);
    const std::string upper = StringHelper::strToUpper(input);
    vtrfuzz::check(lower.size() == input.size() && upper.size() == input.size(),
                   "case mapping keeps the length", input);
    vtrfuzz::check(StringHelper::strToLower(upper) == lower &&
                       StringHelper::strToUpper(lower) == upper,
                   "case mapping touches the same bytes either way", input);

    std::string trimmed = input;
    StringHelper::TrimSpace(trimmed);
    vtrfuzz::check(trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' '),
                   "trimmed text has no blank at either end", input);
    vtrfuzz::check(input.find(trimmed) != std::string::npos, "trimmed text lies within the text",
                   input);

    if (!input.empty()) {
        const char c = input.back();
        vtrfuzz::check(StringHelper::firstCharIndex(input, c) == static_cast<int>(input.find(c)) &&
                           StringHelper::lastCharIndex(input, c) ==
                               static_cast<int>(input.size() - 1),
                       "character positions", input);
        std::string same = input;
        const std::string search = input.substr(0, 1 + input.size() / 3);
        StringHelper::string_replace(same, search, search);
        vtrfuzz::check(same == input, "replacing a text by itself changes nothing", input);
    }
    (void)StringHelper::HexToStr(input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = vtrfuzz::text(data, size);
    splitting(input);
    numbers(input);
    codePages(input);
    textOps(input);
    return 0;
}
