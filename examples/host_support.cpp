#include "host_support.h"

#include <cerrno>
#include <clocale>
#include <iostream>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <langinfo.h>
#endif

#include "DAO.h"
#include "LogManager.h"
#include "M_ProjectDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace host {

namespace {

/// The name iconv converts GBK text to; "" for a GBK terminal.
std::string g_target;

#ifdef _WIN32
/// The console's output code page; 936 (GBK) shows the text as it is.
UINT g_codePage = 936;

}  // namespace

void setUpTerminalText()
{
    const UINT cp = GetConsoleOutputCP();
    g_codePage = cp != 0 ? cp : 936;
    g_target = g_codePage == 936 ? "" : "CP" + std::to_string(g_codePage);
    std::setlocale(LC_ALL, "C");
}

#else
/// `name` upper-cased without "-", "_" and blanks, so that "gb-18030",
/// "GB18030" and "gb_18030" compare equal.
std::string normalized(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        if (c == '-' || c == '_' || c == ' ') {
            continue;
        }
        out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

/// Character sets that show GBK bytes as they are: GBK itself and its
/// aliases, GB18030 (a superset of it), and GB2312 / EUC-CN, of which GBK
/// is a superset with the same bytes: a character GB2312 lacks could not be
/// shown there whatever we did.
bool showsGbk(const std::string& charset)
{
    const std::string n = normalized(charset);
    return n == "GBK" || n == "CP936" || n == "MS936" || n == "WINDOWS936" || n == "GB18030" ||
           n == "GB2312" || n == "EUCCN";
}

/// The names glibc gives plain ASCII; "ANSI_X3.4-1968" is that of the C and
/// POSIX locales.
bool isAscii(const std::string& charset)
{
    const std::string n = normalized(charset);
    return n == "ANSIX3.41968" || n == "ASCII" || n == "USASCII" || n == "646";
}

/// One iconv descriptor from GBK to the terminal's character set, opened on
/// first use and closed at exit; (iconv_t)-1 when iconv knows no such
/// conversion.
class Converter {
public:
    explicit Converter(const std::string& to) : _cd(iconv_open(to.c_str(), "GBK")) {}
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
    iconv_t _cd;
};

Converter& converter()
{
    static Converter conv(g_target);
    return conv;
}

}  // namespace

void setUpTerminalText()
{
    // The codeset of the user's locale; when the locale named there is not
    // installed, setlocale fails and the C locale's "ANSI_X3.4-1968" is read.
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    const std::string charset = codeset != nullptr ? codeset : "";

    if (showsGbk(charset)) {
        g_target.clear();
    } else if (charset.empty() || isAscii(charset)) {
        // A C or POSIX locale (LANG unset) names plain ASCII, into which no
        // Chinese character converts. Such a locale usually means nobody
        // chose one rather than that the terminal cannot show more, and
        // today's terminals and log viewers read UTF-8: so we write UTF-8.
        // Text that is ASCII already comes out the same either way.
        g_target = "UTF-8";
    } else {
        g_target = charset;
    }

    // The host needs no more than the name. The library runs in the C
    // locale, as on the target systems, where a program starts in it too:
    // case mapping and number formats of the C runtime stay those of "C".
    std::setlocale(LC_ALL, "C");
}

#endif

const std::string& terminalCharset()
{
    return g_target;
}

std::string forTerminal(const std::string& gbk)
{
    if (g_target.empty()) {
        return gbk;
    }
    bool ascii = true;
    for (const char c : gbk) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        return gbk;  // the same bytes in every charset a terminal uses
    }
#ifdef _WIN32
    const int wideLen = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, gbk.data(), (int)gbk.size(),
                                            nullptr, 0);
    if (wideLen <= 0) {
        return gbk;
    }
    std::wstring wide(wideLen, L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), (int)gbk.size(), &wide[0], wideLen);
    const int len = WideCharToMultiByte(g_codePage, 0, wide.data(), wideLen, nullptr, 0, nullptr,
                                        nullptr);
    if (len <= 0) {
        return gbk;
    }
    std::string text(len, '\0');
    WideCharToMultiByte(g_codePage, 0, wide.data(), wideLen, &text[0], len, nullptr, nullptr);
    return text;
#else
    Converter& conv = converter();
    if (!conv.ok()) {
        return gbk;
    }
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);  // initial state

    // A GBK character takes two bytes, three in UTF-8: room for that and
    // the final shift sequence of a stateful charset; grown when short.
    std::string out(gbk.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size();
    size_t done = 0;
    for (bool flushing = false;;) {
        char* dst = &out[done];
        size_t dstLeft = out.size() - done;
        const size_t rc = flushing ? iconv(conv.get(), nullptr, nullptr, &dst, &dstLeft)
                                   : iconv(conv.get(), &in, &inLeft, &dst, &dstLeft);
        done = static_cast<size_t>(dst - out.data());
        if (rc != static_cast<size_t>(-1)) {
            if (flushing) {
                break;
            }
            flushing = true;
            continue;
        }
        if (errno != E2BIG) {
            return gbk;  // not GBK, or a character the terminal lacks
        }
        out.resize(out.size() * 2);
    }
    out.resize(done);
    return out;
#endif
}

int fail(const std::string& step, const VantorSpace::ResultMsg& result)
{
    std::cerr << "example_host: " << step << " failed (rCode " << result.rCode
              << "): " << forTerminal(result.rMsg) << "\n";
    VantorSpace::VantorNew::LOGGER()->appendError("example_host: " + step, result.rMsg);
    return 1;
}

int fail(const std::string& step)
{
    std::cerr << "example_host: " << step << " failed\n";
    VantorSpace::VantorNew::LOGGER()->appendError("example_host", step + " failed");
    return 1;
}

std::string named(const VantorSpace::DAO& object)
{
    return "#" + std::to_string(object._ID) + " " + forTerminal(object._name);
}

int storeCurrentProject(VantorSpace::M_ProjectDAO& project, const std::string& name)
{
    using VantorSpace::StringHelper;
    project._name = name;
    project._author = "host";
    project._type = 1;
    project._createTime = StringHelper::currTimeStr(0);
    project._updateTime = project._createTime;
    const VantorSpace::ResultMsg r = project.save(0);
    if (r.rCode != VantorSpace::RUN_SUCCESS) {
        return fail("storing project " + name, r);
    }
    VantorSpace::M_ProjectDAO::setCurrProjectID(project._ID);
    return 0;
}

}  // namespace host
