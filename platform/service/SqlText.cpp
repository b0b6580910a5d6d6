#include "SqlText.h"

#include <algorithm>
#include <cctype>

namespace VantorSpace {
namespace sqltext {

std::string quoteIdent(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::string normalizeOperator(const std::string& op)
{
    size_t b = op.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return "";
    }
    size_t e = op.find_last_not_of(" \t\r\n");
    std::string t = op.substr(b, e - b + 1);
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const kAllowed[] = {"=", "<>", "!=", "<", "<=", ">", ">=", "like"};
    for (const char* a : kAllowed) {
        if (t == a) {
            return t == "like" ? "LIKE" : t;
        }
    }
    return "";
}

bool hasLikeWildcard(const std::string& pattern)
{
    return pattern.find_first_of("%_") != std::string::npos;
}

}  // namespace sqltext
}  // namespace VantorSpace
