// The generic finder's conditions under arbitrary input, through
// DAOFinder over a configuration database made once in a new folder of the
// current directory (only read afterwards, removed at exit), and the service
// library's operator and name texts.
// The input's lines are an attribute, an operator, a value text, an order
// column and an order type; missing lines are empty.
// - Any condition is taken without harm; one that is found has an operator
//   of the service library's set.
// - A text quoted as finders quote it (finderText) finds exactly the stored
//   rows of that text, as a like pattern exactly the rows it matches, and a
//   decimal key exactly its row.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "DAO.h"
#include "DAOFinderTools.h"
#include "FuzzCheck.h"
#include "MetaDAORegistry.h"
#include "M_ProjectDAO.h"
#include "SqlText.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

/// Names of the stored projects: quotes, wildcards, blanks and GBK text (a
/// double-byte character whose trail byte is "_" among it, and a lead byte
/// at the end).
const std::vector<std::string> kNames = {
    "P",  "O'Brien", "''",    "50%", "a_b", " P ",      "\xCF\xEE\xC4\xBF", "x@#@y", "",
    "ab", "abab",    "aXbXc", "%",   "_",   "\xCF\x5F", "\xCF\x5F\x5F",     "a\xCF", "AB",
};

/// Key of each stored project, in the order of kNames.
std::vector<int> storedIDs;

/// The classes conditions are put to: a fuzzed condition goes to the one
/// its input length picks.
const char* const kClasses[] = {"M_ProjectDAO", "M_EntityTableDAO", "M_NormalColumnDAO",
                                "M_FindByInterfaceDAO"};

std::string workFolder;

void removeWorkFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(workFolder, ec);
}

/// The objects found, freed when the list goes.
struct Found {
    std::list<DAO*> items;
    ~Found()
    {
        for (DAO* d : items) {
            delete d;
        }
    }
};

void anyCondition(const std::vector<std::string>& lines, const std::string& input)
{
    const char* className = kClasses[input.size() % (sizeof kClasses / sizeof kClasses[0])];
    IOrderClause order;
    order.orderColumn = lines[3];
    order.orderType = lines[4];
    Found found;
    const ResultMsg rm = DAOFinder().findByOneAttr(
        className, lines[0], lines[1], lines[2], found.items, lines[3].empty() ? nullptr : &order);
    if (rm.rCode == RUN_SUCCESS) {
        vtrfuzz::check(!sqltext::normalizeOperator(lines[1]).empty(),
                       "a condition that is found has a known operator", input);
    } else {
        vtrfuzz::check(found.items.empty(), "a failed find hands out nothing", input);
    }
}

void quotedText(const std::string& text, const std::string& operation)
{
    Found found;
    const ResultMsg rm = DAOFinder().findByOneAttr("M_ProjectDAO", "_name", operation,
                                                   finderText(text), found.items);
    vtrfuzz::check(rm.rCode == RUN_SUCCESS, "a quoted text is a value", text);
    size_t expected = 0;
    for (const std::string& name : kNames) {
        expected += name == text ? 1 : 0;
    }
    vtrfuzz::check(found.items.size() == expected, "a quoted text finds the rows of that text",
                   text);
    for (DAO* d : found.items) {
        vtrfuzz::check(static_cast<M_ProjectDAO*>(d)->_name == text, "only rows of that text",
                       text);
    }
}

/// The characters of a like pattern or text: a GBK lead byte with the byte
/// after it is one character; in a pattern "%" and "_" are wildcards.
std::vector<int> likeChars(const std::string& text, bool pattern)
{
    std::vector<int> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            out.push_back(0x10000 + (c << 8 | static_cast<unsigned char>(text[++i])));
        } else if (pattern && (c == '%' || c == '_')) {
            out.push_back(c == '%' ? -1 : -2);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

/// Like, worked out character by character over every split of the text.
bool likeReference(const std::string& pattern, const std::string& text)
{
    const std::vector<int> p = likeChars(pattern, true);
    const std::vector<int> t = likeChars(text, false);
    // row[j]: the pattern so far matches the first j characters of the text.
    std::vector<char> row(t.size() + 1, 0);
    row[0] = 1;
    for (const int pc : p) {
        std::vector<char> next(t.size() + 1, 0);
        for (size_t j = 0; j <= t.size(); ++j) {
            if (pc == -1) {
                next[j] = row[j] || (j > 0 && next[j - 1]);
            } else if (j > 0) {
                next[j] = row[j - 1] && (pc == -2 || pc == t[j - 1]);
            }
        }
        row.swap(next);
    }
    return row[t.size()] != 0;
}

void likePattern(const std::string& pattern)
{
    Found found;
    const ResultMsg rm = DAOFinder().findByOneAttr("M_ProjectDAO", "_name", FINDER_OP_TEXT,
                                                   finderText(pattern), found.items);
    vtrfuzz::check(rm.rCode == RUN_SUCCESS, "a quoted pattern is a value", pattern);
    std::vector<std::string> expected;
    for (const std::string& name : kNames) {
        if (likeReference(pattern, name)) {
            expected.push_back(name);
        }
    }
    std::vector<std::string> names;
    for (DAO* d : found.items) {
        names.push_back(static_cast<M_ProjectDAO*>(d)->_name);
    }
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    vtrfuzz::check(names == expected, "like finds the rows whose text matches", pattern);
}

void decimalKey(const std::string& input)
{
    const int id = StringHelper::string2int(input);
    Found found;
    const ResultMsg rm =
        DAOFinder().findByOneAttr("M_ProjectDAO", "_ID", "=", finderInt(id), found.items);
    vtrfuzz::check(rm.rCode == RUN_SUCCESS, "a decimal key is a value", input);
    size_t expected = 0;
    for (const int stored : storedIDs) {
        expected += stored == id ? 1 : 0;
    }
    vtrfuzz::check(found.items.size() == expected, "a key finds its row", input);
}

void sqlTexts(const std::string& text)
{
    const std::string op = sqltext::normalizeOperator(text);
    if (!op.empty()) {
        vtrfuzz::check(sqltext::normalizeOperator(op) == op, "an operator in SQL form stays", text);
    }
    const std::string quoted = sqltext::quoteIdent(text);
    vtrfuzz::check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"',
                   "a quoted name is in double quotes", text);
    std::string inner;
    const std::string body = quoted.substr(1, quoted.size() - 2);
    for (size_t i = 0; i < body.size(); ++i) {
        inner += body[i];
        if (body[i] == '"') {
            vtrfuzz::check(i + 1 < body.size() && body[i + 1] == '"',
                           "every quote in a quoted name is doubled", text);
            ++i;
        }
    }
    vtrfuzz::check(inner == text, "a quoted name reads back", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string tmpl = (std::filesystem::current_path() / "finder-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    workFolder = tmpl;
    std::atexit(removeWorkFolder);
    const std::string db = workFolder + "/config.db";
    ResultMsg rm = VantorNew::createVtrConfigDB(db);
    if (rm.rCode == RUN_SUCCESS) {
        rm = VantorNew::setCurrVtrConfigDB(db);
    }
    vtrfuzz::check(rm.rCode == RUN_SUCCESS, "the configuration database is made", rm.rMsg);
    registerMetaDAOClasses();
    for (const std::string& name : kNames) {
        M_ProjectDAO project;
        project._name = name;
        rm = project.save();
        vtrfuzz::check(rm.rCode == RUN_SUCCESS, "a project is stored", rm.rMsg);
        storedIDs.push_back(project._ID);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = vtrfuzz::text(data, size);
    std::vector<std::string> lines = vtrfuzz::pieces(input, '\n');
    lines.resize(5);
    anyCondition(lines, input);
    quotedText(lines[2], " = ");
    quotedText(lines[2], FINDER_OP_INT);
    if (lines[2].find_first_of("%_") == std::string::npos) {
        quotedText(lines[2], FINDER_OP_TEXT);  // like without a wildcard: the whole text
    }
    likePattern(lines[2]);
    decimalKey(input);
    sqlTexts(lines[1]);
    return 0;
}
