// Code-page conversions and native paths where the Windows API is absent.
// The system's narrow text is GBK (code page 936); the file system takes
// UTF-8.
#include "VtrWinApi.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>

#include <iconv.h>

namespace {

/// An iconv descriptor, closed when the object goes.
class Converter {
public:
    Converter(const char* to, const char* from) : _cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok()) {
            iconv_close(_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return _cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return _cd; }

private:
    iconv_t _cd;  ///< the descriptor, (iconv_t)-1 when none could be opened
};

/// Bytes that one unconvertible character of the source occupies, given the
/// bytes left from it: for UTF-8 a lead byte with the trail bytes that follow
/// it (at most as many as it announces), so that a cut-off sequence counts as
/// one character; else one byte.
using SkipFn = size_t (*)(const unsigned char* in, size_t left);

size_t skipUtf8(const unsigned char* in, size_t left)
{
    size_t len = 1;
    if (in[0] >= 0xC2 && in[0] <= 0xDF) {
        len = 2;
    } else if (in[0] >= 0xE0 && in[0] <= 0xEF) {
        len = 3;
    } else if (in[0] >= 0xF0 && in[0] <= 0xF4) {
        len = 4;
    }
    size_t n = 1;
    while (n < len && n < left && (in[n] & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

size_t skipOneByte(const unsigned char*, size_t) { return 1; }

/// One UTF-16LE code unit, or a surrogate pair when both halves are there.
size_t skipUtf16(const unsigned char* in, size_t left)
{
    if (left < 2) {
        return left;
    }
    const unsigned unit = in[0] | (in[1] << 8);
    if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
        const unsigned next = in[2] | (in[3] << 8);
        if (next >= 0xDC00 && next <= 0xDFFF) {
            return 4;
        }
    }
    return 2;
}

/// `text` converted by `conv`; every character that cannot be read or held
/// becomes `replacement` (and sets `*replaced` when given). Without a
/// converter the text comes back unchanged.
std::string convert(const Converter& conv, const std::string& text, SkipFn skip,
                    const std::string& replacement = "?", bool* replaced = nullptr)
{
    if (text.empty() || !conv.ok()) {
        return text;
    }
    std::string out;
    out.reserve(text.size() * 3 / 2 + 4);

    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buf[1024];
    while (inLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t rc = iconv(conv.get(), &in, &inLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (rc != static_cast<size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        if (errno == EINVAL) {
            // A character cut off at the end: one "?" for what is left.
            out += replacement;
            if (replaced != nullptr) {
                *replaced = true;
            }
            break;
        }
        if (errno == EILSEQ) {
            // Unreadable, or not to be held in the target: one "?" for it,
            // then go on after it.
            const size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
            out += replacement;
            if (replaced != nullptr) {
                *replaced = true;
            }
            in += n;
            inLeft -= n;
            iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        // Any other failure: keep what was converted, which is not all.
        if (replaced != nullptr) {
            *replaced = true;
        }
        break;
    }
    return out;
}

/// The iconv name of a Windows code page, null for one not supplied here.
const char* codePageName(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case 936:
        return "GBK";
    case CP_UTF8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

/// Copies `units` into `out` as the Windows conversions do: with `outLen` 0
/// the count needed, else the count written or 0 when they do not fit.
template <class Unit>
int deliver(const std::basic_string<Unit>& units, Unit* out, int outLen)
{
    if (units.size() > static_cast<size_t>(INT_MAX)) {
        return 0;
    }
    const int n = static_cast<int>(units.size());
    if (outLen == 0) {
        return n;
    }
    if (out == nullptr || outLen < n) {
        return 0;
    }
    std::copy(units.begin(), units.end(), out);
    return n;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* in, int inLen, WCHAR* out,
                        int outLen)
{
    const char* name = codePageName(codePage);
    if (name == nullptr || in == nullptr || inLen == 0 || inLen < -1 || outLen < 0) {
        return 0;
    }
    const size_t len = inLen == -1 ? std::strlen(in) + 1 : static_cast<size_t>(inLen);
    Converter conv("UTF-16LE", name);
    if (!conv.ok()) {
        return 0;
    }
    // U+FFFD for unreadable UTF-8, as Windows gives; "?" for unreadable GBK.
    const bool fromUtf8 = codePage == CP_UTF8;
    const std::string bytes = convert(conv, std::string(in, len), fromUtf8 ? skipUtf8 : skipOneByte,
                                      fromUtf8 ? std::string("\xFD\xFF") : std::string("?\0", 2));
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return deliver(units, out, outLen);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* in, int inLen, char* out, int outLen,
                        const char* defaultChar, BOOL* usedDefault)
{
    const char* name = codePageName(codePage);
    if (name == nullptr || in == nullptr || inLen == 0 || inLen < -1 || outLen < 0) {
        return 0;
    }
    size_t len = 0;
    if (inLen == -1) {
        while (in[len] != 0) {
            ++len;
        }
        ++len;
    } else {
        len = static_cast<size_t>(inLen);
    }
    std::string bytes(2 * len, '\0');
    for (size_t i = 0; i < len; ++i) {
        bytes[2 * i] = static_cast<char>(in[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((in[i] >> 8) & 0xFF);
    }
    Converter conv(name, "UTF-16LE");
    if (!conv.ok()) {
        return 0;
    }
    std::string replacement = "?";
    if (codePage == CP_UTF8) {
        replacement = "\xEF\xBF\xBD";
    } else if (defaultChar != nullptr && defaultChar[0] != '\0') {
        replacement = std::string(1, defaultChar[0]);
    }
    bool replaced = false;
    const std::string result = convert(conv, bytes, skipUtf16, replacement, &replaced);
    const int n = deliver(result, out, outLen);
    if (usedDefault != nullptr) {
        *usedDefault = replaced ? TRUE : FALSE;
    }
    return n;
}

namespace vtrwin {

std::string gbkToUtf8(const std::string& text)
{
    Converter conv("UTF-8", "GBK");
    return convert(conv, text, skipOneByte);
}

std::string utf8ToGbk(const std::string& text)
{
    Converter conv("GBK", "UTF-8");
    return convert(conv, text, skipUtf8);
}

std::string nativePath(const std::string& path)
{
    // Mapped exactly or not at all: a NUL byte would cut the path short at
    // the file system, and an unreadable byte would become "?", so that two
    // names would reach one file. "" names none.
    if (hasNul(path)) {
        return "";
    }
    Converter conv("UTF-8", "GBK");
    // Without a converter only ASCII comes through unchanged, and so exactly.
    const auto nonAscii = [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; };
    if (!conv.ok() && std::any_of(path.begin(), path.end(), nonAscii)) {
        return "";
    }
    // Convert first: a GBK trail byte may be 0x5C, which is no separator.
    bool replaced = false;
    std::string out = convert(conv, path, skipOneByte, "?", &replaced);
    if (replaced) {
        return "";
    }
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (out.size() >= 2 && isAsciiLetter(out[0]) && out[1] == ':') {
        out.erase(0, 2);
        if (out.empty() || out[0] != '/') {
            out.insert(out.begin(), '/');
        }
    }
    return out;
}

}  // namespace vtrwin
