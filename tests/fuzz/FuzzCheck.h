// What the fuzz targets share: a property check that stops the run, so that
// libFuzzer keeps the input that broke it as a crash file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vtrfuzz {

/// Stops the process with `what` and the piece `detail` of the input (bytes
/// outside printable ASCII as \xNN) when `holds` is false.
inline void check(bool holds, const char* what, const std::string& detail = "")
{
    if (holds) {
        return;
    }
    std::string shown;
    for (const char c : detail) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            shown += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            shown += hex;
        }
    }
    std::fprintf(stderr, "property broken: %s [%s]\n", what, shown.c_str());
    std::abort();
}

/// Sends standard output to /dev/null, for code under test that writes a
/// line per call there.
inline void silenceStandardOutput()
{
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

/// The input as text.
inline std::string text(const unsigned char* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// The pieces of `text` between the bytes `separator`, empty ones kept
/// (k separators give k + 1 pieces).
inline std::vector<std::string> pieces(const std::string& text, char separator)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

}  // namespace vtrfuzz
