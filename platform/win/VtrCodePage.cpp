// Code-page conversions and native paths where the Windows API is absent.
// The system's narrow text is GBK (code page 936); the file system takes
// UTF-8.
#include "VtrWinApi.h"

#include <cerrno>
#include <cstddef>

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
/// bytes left from it: a whole UTF-8 sequence when its lead byte says so and
/// its trail bytes are there, else one byte.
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
    if (len > left) {
        return 1;
    }
    for (size_t i = 1; i < len; ++i) {
        if ((in[i] & 0xC0) != 0x80) {
            return 1;
        }
    }
    return len;
}

size_t skipOneByte(const unsigned char*, size_t) { return 1; }

/// `text` converted by `conv`; every character that cannot be read or held
/// becomes "?". Without a converter the text comes back unchanged.
std::string convert(const Converter& conv, const std::string& text, SkipFn skip)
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
            out += '?';
            break;
        }
        if (errno == EILSEQ) {
            // Unreadable, or not to be held in the target: one "?" for it,
            // then go on after it.
            const size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
            out += '?';
            in += n;
            inLeft -= n;
            iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        break;  // any other failure: keep what was converted
    }
    return out;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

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
    // Convert first: a GBK trail byte may be 0x5C, which is no separator.
    std::string out = gbkToUtf8(path);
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
