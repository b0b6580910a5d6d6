#include "VtrConnection.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "SqlText.h"
#include "VtrNativeFiles.h"

namespace VantorSpace {

namespace {

/// Byte length of the character at `p`: 2 for a GBK lead byte with a trail
/// byte after it, else 1.
size_t charLen(const unsigned char* p, const unsigned char* end)
{
    if (*p >= 0x81 && *p <= 0xFE && p + 1 < end) {
        return 2;
    }
    return 1;
}

/// One character of a like pattern or text: a single byte stands for itself,
/// a double-byte character is 0x100 + (lead << 8 | trail). In a pattern `%`
/// and `_` are the two wildcards below.
using LikeChar = std::uint32_t;
constexpr LikeChar kAnyRun = 0xFFFFFFFEu;   ///< `%`: any run of characters
constexpr LikeChar kAnyChar = 0xFFFFFFFFu;  ///< `_`: any one character
constexpr size_t kNoMatch = static_cast<size_t>(-1);

/// The characters of [p, end); in a pattern `%` and `_` are wildcards
/// (never the trail byte of a double-byte character).
void splitChars(const unsigned char* p, const unsigned char* end, bool pattern,
                std::vector<LikeChar>& out)
{
    out.clear();
    while (p < end) {
        if (charLen(p, end) == 2) {
            out.push_back(0x100u + (static_cast<LikeChar>(p[0]) << 8 | p[1]));
            p += 2;
            continue;
        }
        LikeChar c = *p++;
        if (pattern && c == '%') {
            c = kAnyRun;
        } else if (pattern && c == '_') {
            c = kAnyChar;
        }
        out.push_back(c);
    }
}

/// Whether the piece p[0, m) (no `%` in it) matches the text characters t[0, m).
bool pieceAt(const LikeChar* p, size_t m, const LikeChar* t)
{
    for (size_t i = 0; i < m; ++i) {
        if (p[i] != kAnyChar && p[i] != t[i]) {
            return false;
        }
    }
    return true;
}

/// Scratch storage of the matcher, kept by each thread between calls so that
/// matching a row allocates nothing once it has grown.
struct LikeScratch {
    std::vector<LikeChar> pattern;
    std::vector<LikeChar> text;
    std::vector<size_t> border;  ///< prefix function of a piece without `_`
    /// One literal character of a piece with `_` and the positions that hold
    /// it: a whole mask when they are many, else (word, bits) pairs.
    struct CharClass {
        LikeChar ch;
        bool dense;
        size_t offset;  ///< into `dense` (words) or `sparse` (pairs)
        size_t count;   ///< pairs in `sparse`
    };
    std::vector<std::pair<LikeChar, size_t>> literals;
    std::vector<CharClass> classes;
    std::vector<std::uint64_t> anyMask;
    std::vector<std::uint64_t> dense;
    std::vector<std::pair<size_t, std::uint64_t>> sparse;
    std::vector<std::uint64_t> state;
    std::vector<std::uint64_t> kept;
};

LikeScratch& likeScratch()
{
    thread_local LikeScratch scratch;
    return scratch;
}

/// Leftmost start of the piece p[0, m) without `_` in t[0, n): Knuth-Morris-
/// Pratt, linear in m + n.
size_t findExact(const LikeChar* p, size_t m, const LikeChar* t, size_t n, LikeScratch& s)
{
    std::vector<size_t>& border = s.border;
    border.assign(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && p[i] != p[k]) {
            k = border[k - 1];
        }
        if (p[i] == p[k]) {
            ++k;
        }
        border[i] = k;
    }
    for (size_t i = 0, k = 0; i < n; ++i) {
        while (k > 0 && t[i] != p[k]) {
            k = border[k - 1];
        }
        if (t[i] == p[k]) {
            ++k;
        }
        if (k == m) {
            return i + 1 - m;
        }
    }
    return kNoMatch;
}

/// Leftmost start of the piece p[0, m) with `_` in t[0, n), m <= n:
/// shift-and over 64-bit words. Bit j of the state after text character i
/// tells that p[0, j] matches the text ending at i. Only the words of the
/// bits whose match can still end inside the text are kept up to date (the
/// words below are left as they are: nothing in them can reach the last bit
/// before the text ends), so a step costs about min(m, n - m + 1) / 64 words
/// and the search at most n times that.
size_t findWithAny(const LikeChar* p, size_t m, const LikeChar* t, size_t n, LikeScratch& s)
{
    const size_t words = (m + 63) / 64;
    s.anyMask.assign(words, 0);
    s.literals.clear();
    for (size_t j = 0; j < m; ++j) {
        if (p[j] == kAnyChar) {
            s.anyMask[j >> 6] |= std::uint64_t(1) << (j & 63);
        } else {
            s.literals.push_back({p[j], j});
        }
    }
    std::sort(s.literals.begin(), s.literals.end());
    // A character held by many positions gets a whole mask (at most m / words
    // of them); any other a short list, no longer than a mask.
    s.classes.clear();
    s.dense.clear();
    s.sparse.clear();
    for (size_t a = 0; a < s.literals.size();) {
        size_t b = a;
        while (b < s.literals.size() && s.literals[b].first == s.literals[a].first) {
            ++b;
        }
        LikeScratch::CharClass c{s.literals[a].first, b - a > words, 0, 0};
        if (c.dense) {
            c.offset = s.dense.size();
            s.dense.insert(s.dense.end(), s.anyMask.begin(), s.anyMask.end());
            for (size_t k = a; k < b; ++k) {
                const size_t j = s.literals[k].second;
                s.dense[c.offset + (j >> 6)] |= std::uint64_t(1) << (j & 63);
            }
        } else {
            c.offset = s.sparse.size();
            for (size_t k = a; k < b; ++k) {
                const size_t j = s.literals[k].second;
                if (s.sparse.size() == c.offset || s.sparse.back().first != (j >> 6)) {
                    s.sparse.push_back({j >> 6, 0});
                }
                s.sparse.back().second |= std::uint64_t(1) << (j & 63);
            }
            c.count = s.sparse.size() - c.offset;
        }
        s.classes.push_back(c);
        a = b;
    }
    s.state.assign(words, 0);
    s.kept.resize(words);

    std::uint64_t* d = s.state.data();
    const std::uint64_t* any = s.anyMask.data();
    const size_t slack = n - m;
    const size_t lastWord = (m - 1) >> 6;
    const std::uint64_t lastBit = std::uint64_t(1) << ((m - 1) & 63);
    for (size_t i = 0; i < n; ++i) {
        // Bits from lo to hi: the match began at most `slack` characters in.
        const size_t lo = i > slack ? i - slack : 0;
        const size_t hi = std::min(i, m - 1);
        const size_t lw = lo >> 6;
        const size_t hw = hi >> 6;
        for (size_t w = hw; w > lw; --w) {
            d[w] = (d[w] << 1) | (d[w - 1] >> 63);
        }
        d[lw] = (d[lw] << 1) | (lw == 0 ? 1u : d[lw - 1] >> 63);

        auto c = std::lower_bound(
            s.classes.begin(), s.classes.end(), t[i],
            [](const LikeScratch::CharClass& k, LikeChar ch) { return k.ch < ch; });
        if (c != s.classes.end() && c->ch == t[i] && c->dense) {
            const std::uint64_t* mask = s.dense.data() + c->offset;
            for (size_t w = lw; w <= hw; ++w) {
                d[w] &= mask[w];
            }
        } else {
            const bool listed = c != s.classes.end() && c->ch == t[i];
            const auto* pairs = listed ? s.sparse.data() + c->offset : nullptr;
            const size_t count = listed ? c->count : 0;
            for (size_t k = 0; k < count; ++k) {
                s.kept[k] = d[pairs[k].first] & pairs[k].second;
            }
            for (size_t w = lw; w <= hw; ++w) {
                d[w] &= any[w];
            }
            for (size_t k = 0; k < count; ++k) {
                d[pairs[k].first] |= s.kept[k];
            }
        }
        if (hw == lastWord && (d[lastWord] & lastBit) != 0 && i + 1 >= m) {
            return i + 1 - m;
        }
    }
    return kNoMatch;
}

/// Leftmost start of the piece p[0, m) (no `%` in it, m > 0) in t[0, n).
size_t findPiece(const LikeChar* p, size_t m, const LikeChar* t, size_t n, LikeScratch& s)
{
    if (m > n) {
        return kNoMatch;
    }
    // `_` at either end only asks for room.
    size_t head = 0;
    while (head < m && p[head] == kAnyChar) {
        ++head;
    }
    if (head == m) {
        return 0;
    }
    size_t tail = 0;
    while (p[m - 1 - tail] == kAnyChar) {
        ++tail;
    }
    const LikeChar* core = p + head;
    const size_t cm = m - head - tail;
    const LikeChar* ct = t + head;
    const size_t cn = n - head - tail;
    if (std::find(core, core + cm, kAnyChar) == core + cm) {
        return findExact(core, cm, ct, cn, s);
    }
    return findWithAny(core, cm, ct, cn, s);
}

/// LIKE over GBK bytes: case-sensitive, "%" any run of characters, "_" one
/// character (a double-byte character counts as one), no length limit.
/// The pieces between "%" are matched left to right, each at its leftmost
/// place after the one before (the first one at the start of the text, the
/// last one at its end), which finds a match whenever there is one.
bool likeMatch(const unsigned char* pat, const unsigned char* pend, const unsigned char* str,
               const unsigned char* send)
{
    LikeScratch& s = likeScratch();
    splitChars(pat, pend, true, s.pattern);
    splitChars(str, send, false, s.text);
    const LikeChar* p = s.pattern.data();
    const size_t pn = s.pattern.size();
    const LikeChar* t = s.text.data();
    const size_t n = s.text.size();

    const size_t first = static_cast<size_t>(std::find(p, p + pn, kAnyRun) - p);
    if (first == pn) {
        return pn == n && pieceAt(p, pn, t);
    }
    size_t last = pn - 1;
    while (p[last] != kAnyRun) {
        --last;
    }
    const size_t tailLen = pn - last - 1;
    if (first + tailLen > n || !pieceAt(p, first, t) ||
        !pieceAt(p + last + 1, tailLen, t + n - tailLen)) {
        return false;
    }
    size_t from = first;
    const size_t limit = n - tailLen;
    for (size_t i = first + 1; i < last;) {
        size_t j = i;
        while (p[j] != kAnyRun) {
            ++j;
        }
        if (j > i) {
            const size_t at = findPiece(p + i, j - i, t + from, limit - from, s);
            if (at == kNoMatch) {
                return false;
            }
            from += at + (j - i);
        }
        i = j + 1;
    }
    return true;
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* pat = sqlite3_value_text(argv[0]);
    int pn = sqlite3_value_bytes(argv[0]);
    const unsigned char* str = sqlite3_value_text(argv[1]);
    int sn = sqlite3_value_bytes(argv[1]);
    if (pat == nullptr || str == nullptr) {
        sqlite3_result_int(ctx, pat == str);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(pat, pat + pn, str, str + sn) ? 1 : 0);
}

/// Open connections by canonical path: one connection per file. Never
/// freed, so that connections still held at exit can unregister.
std::map<std::string, std::weak_ptr<VtrConnection>>& registry()
{
    static auto* r = new std::map<std::string, std::weak_ptr<VtrConnection>>;
    return *r;
}

std::string canonical(const std::string& nativePath)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(vtrwin::fsPath(nativePath), ec);
    return ec ? nativePath : vtrwin::fromFsPath(p);
}

/// How long a look at a file waits for a lock another connection holds on
/// it, as every connection does (openWith).
constexpr int kBusyWaitMs = 5000;

/// What a look at a database file found.
struct Probe {
    std::string problem;  ///< "" when every table is there
    bool busy = false;    ///< locked by another connection longer than the wait
    bool opened = false;  ///< SQLite opened the file
};

/// Opens `name` (a URI when `uri`) read-only, waiting for locks, and looks
/// up every table of `tables`.
Probe probeFile(const std::string& name, bool uri, const std::vector<std::string>& tables)
{
    Probe found;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (uri ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        found.problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        found.opened = true;
        sqlite3_busy_timeout(db, kBusyWaitMs);
    }
    for (size_t i = 0; found.problem.empty() && i < tables.size(); ++i) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?",
                                -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, tables[i].c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        if (rc == SQLITE_DONE) {
            found.problem = "缺少元数据表 " + tables[i];
        } else if (rc != SQLITE_ROW) {
            found.busy = (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
            found.problem = std::string("不是有效的数据库文件：") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return found;
}

/// `nativePath` as a SQLite file URI with the query `query`.
std::string fileUri(const std::string& nativePath, const char* query)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : vtrwin::sqliteUriPath(nativePath)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' ||
                           c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

/// At most this many tables are kept in each of the connection's caches of
/// names; a cache that is full is emptied.
constexpr size_t kMaxCachedNames = 4096;

/// `name` with its ASCII letters in lower case, byte by byte, as SQLite
/// compares names without case (every other byte stays).
std::string asciiLower(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

/// Whether `nativePath` names a regular file (links followed).
bool isRegularFile(const std::string& nativePath)
{
    std::error_code ec;
    return !nativePath.empty() && std::filesystem::is_regular_file(vtrwin::fsPath(nativePath), ec);
}

}  // namespace

VtrConnection::VtrConnection(std::string path, sqlite3* db) : _path(std::move(path)), _db(db) {}

VtrConnection::~VtrConnection()
{
    for (auto& kv : _cache) {
        sqlite3_finalize(kv.second.stmt);
    }
    sqlite3_finalize(_versionStmt);
    sqlite3_close_v2(_db);
    auto& r = registry();
    auto it = r.find(_path);
    if (it != r.end() && it->second.expired()) {
        r.erase(it);
    }
}

ResultMsg VtrConnection::openExisting(const std::string& nativePath,
                                      std::shared_ptr<VtrConnection>& conn)
{
    if (!isRegularFile(nativePath)) {
        return failResult("ERROR: 数据库文件不存在：" + nativePath);
    }
    return openWith(nativePath, conn);
}

ResultMsg VtrConnection::openNew(const std::string& nativePath,
                                 std::shared_ptr<VtrConnection>& conn)
{
    return openWith(nativePath, conn);
}

ResultMsg VtrConnection::probeTables(const std::string& nativePath,
                                     const std::vector<std::string>& tables)
{
    if (!isRegularFile(nativePath)) {
        return failResult("ERROR: 数据库文件不存在：" + nativePath);
    }
    // Only a file with the header of a SQLite database goes to SQLite, so
    // that nothing is made beside any other file.
    static const char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
    unsigned char head[100] = {};
    size_t got = 0;
    FILE* file = vtrwin::openForReading(nativePath);
    if (file == nullptr) {
        return failResult("ERROR: 无法读取数据库文件 " + nativePath + "：" + std::strerror(errno));
    }
    got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got < sizeof kHeader || std::memcmp(head, kHeader, sizeof kHeader) != 0) {
        return failResult("ERROR: 不是有效的数据库文件：" + nativePath);
    }

    // A file in WAL mode without a log or shared memory beside it is open
    // nowhere: it is read as it lies, as an immutable file, which makes no
    // -wal or -shm. Should someone open it meanwhile (either appears, or the
    // file changes), it is read again as any other: read-only, with the
    // locks, waiting as connections do for one that another holds.
    const bool walMode = got > 19 && (head[18] == 2 || head[19] == 2);
    Probe found;
    bool done = false;
    if (walMode && !vtrwin::pathPresent(nativePath + "-wal") &&
        !vtrwin::pathPresent(nativePath + "-shm")) {
        const vtrwin::FileIdentity before = vtrwin::fileIdentity(nativePath);
        found = probeFile(fileUri(nativePath, "immutable=1"), true, tables);
        // A look that could not even open the file is tried again the
        // ordinary way, which tells why.
        done = found.opened && !vtrwin::pathPresent(nativePath + "-wal") &&
               !vtrwin::pathPresent(nativePath + "-shm") &&
               vtrwin::fileIdentity(nativePath) == before;
    }
    if (!done) {
        found = probeFile(vtrwin::sqliteFileName(nativePath), false, tables);
    }
    if (found.busy) {
        return failResult("ERROR: 数据库文件正被其他连接锁定，等待 " +
                          std::to_string(kBusyWaitMs / 1000) + " 秒后仍未释放：" + nativePath);
    }
    if (!found.problem.empty()) {
        return failResult("ERROR: " + found.problem + "：" + nativePath);
    }
    return ResultMsg();
}

ResultMsg VtrConnection::openWith(const std::string& nativePath,
                                  std::shared_ptr<VtrConnection>& conn)
{
    // One connection per file: a live connection is shared only while it
    // still works on the very file at this path (a file deleted or replaced
    // since gets a connection of its own).
    const vtrwin::FileIdentity file = vtrwin::fileIdentity(nativePath);
    std::string key = canonical(nativePath);
    auto& r = registry();
    auto it = r.find(key);
    if (file.known && it != r.end()) {
        if (auto existing = it->second.lock()) {
            if (existing->_file.sameFile(file)) {
                conn = existing;
                return ResultMsg();
            }
        }
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(vtrwin::sqliteFileName(nativePath).c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return failResult("ERROR: 无法打开数据库文件 " + nativePath + "：" + msg);
    }
    std::shared_ptr<VtrConnection> c(new VtrConnection(key, db));
    c->_file = file;
    sqlite3_busy_timeout(db, 5000);
    // A double-quoted name is always a name: an unknown one is an error,
    // never a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            likeFunction, nullptr, nullptr);
    // Reading the schema tells a database from any other file.
    ResultMsg rm = c->exec("SELECT count(*) FROM sqlite_master");
    if (rm.rCode != RUN_SUCCESS) {
        return failResult("ERROR: 不是有效的数据库文件：" + nativePath + "：" + rm.rMsg);
    }
    rm = c->exec("PRAGMA journal_mode=WAL");
    if (rm.rCode == RUN_SUCCESS) {
        rm = c->exec("PRAGMA synchronous=NORMAL");
    }
    if (rm.rCode != RUN_SUCCESS) {
        return failResult("ERROR: 无法设置数据库文件 " + nativePath + "：" + rm.rMsg);
    }
    r[key] = c;
    conn = c;
    return ResultMsg();
}

ResultMsg VtrConnection::exec(const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(_db);
        sqlite3_free(err);
        return failResult(msg);
    }
    return ResultMsg();
}

ResultMsg VtrConnection::check()
{
    Stmt st(*this, "SELECT count(*) FROM sqlite_master");
    if (!st.ok()) {
        return failResult("ERROR: 数据库不可用：" + st.error());
    }
    st.step();
    if (st.failed()) {
        return failResult("ERROR: 数据库不可用：" + st.error());
    }
    return ResultMsg();
}

std::string VtrConnection::tableName(const std::string& name)
{
    if (name.empty()) {
        return "";
    }
    SchemaScope scope(*this, SchemaScope::Check);
    std::string key = asciiLower(name);
    auto it = _tables.find(key);
    if (it != _tables.end()) {
        return it->second;
    }
    Stmt st(*this, "SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    st.bindText(1, name);
    std::string real = st.step() ? st.text(0) : "";
    if (st.ok() && !st.failed()) {
        if (_tables.size() >= kMaxCachedNames) {
            _tables.clear();  // names asked for at random must not pile up
        }
        _tables.emplace(std::move(key), real);
    }
    return real;
}

const std::vector<VtrConnection::ColumnInfo>& VtrConnection::columns(const std::string& realTable)
{
    auto it = _schema.find(realTable);
    if (it != _schema.end()) {
        return it->second;
    }
    std::vector<ColumnInfo> cols;
    Stmt st(*this, "SELECT name, type FROM pragma_table_info(?) ORDER BY cid");
    st.bindText(1, realTable);
    while (st.step()) {
        cols.push_back({st.text(0), st.text(1)});
    }
    if (!st.ok() || st.failed()) {
        // Not read: asked again next time.
        static const std::vector<ColumnInfo> kNone;
        return kNone;
    }
    if (_schema.size() >= kMaxCachedNames) {
        _schema.clear();  // nothing refers to an entry between two calls
    }
    return _schema[realTable] = std::move(cols);
}

const VtrConnection::ColumnInfo* VtrConnection::findColumn(const std::string& realTable,
                                                           const std::string& column)
{
    const std::vector<ColumnInfo>& cols = columns(realTable);
    for (const ColumnInfo& c : cols) {
        if (c.name == column) {
            return &c;
        }
    }
    for (const ColumnInfo& c : cols) {
        if (strcasecmp(c.name.c_str(), column.c_str()) == 0) {
            return &c;
        }
    }
    return nullptr;
}

std::string VtrConnection::columnName(const std::string& realTable, const std::string& column)
{
    SchemaScope scope(*this, SchemaScope::Check);
    const ColumnInfo* c = findColumn(realTable, column);
    return c ? c->name : "";
}

std::string VtrConnection::columnType(const std::string& realTable, const std::string& column)
{
    SchemaScope scope(*this, SchemaScope::Check);
    const ColumnInfo* c = findColumn(realTable, column);
    return c ? c->type : "";
}

void VtrConnection::invalidateSchema()
{
    // Cached statements stay: SQLite prepares them again after a change of
    // structure by itself.
    clearSchemaCache();
    _schemaVersion = -1;
}

void VtrConnection::clearSchemaCache()
{
    _schema.clear();
    _tables.clear();
    _sqlTexts.clear();
}

const std::string* VtrConnection::keptSql(const std::string& key) const
{
    auto it = _sqlTexts.find(key);
    return it != _sqlTexts.end() ? &it->second : nullptr;
}

void VtrConnection::keepSql(std::string key, std::string sql)
{
    // Queries of ever new shapes must not grow the cache without end.
    constexpr size_t kMaxKept = 1024;
    if (_sqlTexts.size() >= kMaxKept) {
        _sqlTexts.clear();
    }
    _sqlTexts[std::move(key)] = std::move(sql);
}

bool VtrConnection::checkSchema(bool hold)
{
    if (_versionStmt == nullptr &&
        sqlite3_prepare_v3(_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                           &_versionStmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(_versionStmt);
        _versionStmt = nullptr;
    }
    bool known = false;
    long long version = -1;
    if (_versionStmt != nullptr) {
        known = sqlite3_step(_versionStmt) == SQLITE_ROW;
        if (known) {
            version = sqlite3_column_int64(_versionStmt, 0);
        }
        if (known && hold) {
            _holdingRead = true;
        } else {
            sqlite3_reset(_versionStmt);
        }
    }
    if (known && _schemaVersion >= 0 && version == _schemaVersion) {
        return false;
    }
    clearSchemaCache();
    // Inside an explicit transaction the version may belong to changes that
    // are rolled back later, after which another change could reach the
    // same number: names read now hold for the current scope only.
    _schemaVersion = known && sqlite3_get_autocommit(_db) != 0 ? version : -1;
    return true;
}

VtrConnection::SchemaScope::SchemaScope(VtrConnection& conn, Use use)
    : _conn(conn), _outermost(conn._scopeDepth++ == 0)
{
    // Names of no known version are never trusted.
    if (_outermost && (use != Trust || conn._schemaVersion < 0)) {
        conn.checkSchema(use == HoldRead);
    }
}

bool VtrConnection::SchemaScope::recheck()
{
    if (!_outermost || _conn._holdingRead) {
        return false;
    }
    return _conn.checkSchema(false);
}

VtrConnection::SchemaScope::~SchemaScope()
{
    --_conn._scopeDepth;
    if (_outermost && _conn._holdingRead) {
        sqlite3_reset(_conn._versionStmt);
        _conn._holdingRead = false;
    }
}

long long VtrConnection::lastInsertId() { return sqlite3_last_insert_rowid(_db); }
int VtrConnection::changes() { return sqlite3_changes(_db); }
std::string VtrConnection::errorMessage() { return sqlite3_errmsg(_db); }

Stmt::Stmt(VtrConnection& conn, const std::string& sql)
    : _conn(conn), _stmt(nullptr), _inUse(nullptr)
{
    auto it = conn._cache.find(sql);
    if (it != conn._cache.end() && !it->second.inUse) {
        _stmt = it->second.stmt;
        _inUse = &it->second.inUse;
        *_inUse = true;
        return;
    }
    if (sqlite3_prepare_v2(conn._db, sql.c_str(), static_cast<int>(sql.size()), &_stmt,
                           nullptr) != SQLITE_OK) {
        _error = sqlite3_errmsg(conn._db);
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        return;
    }
    if (it == conn._cache.end()) {
        VtrConnection::CachedStmt& entry = conn._cache[sql];
        entry = {_stmt, true};
        _inUse = &entry.inUse;
    }
}

Stmt::~Stmt()
{
    if (_stmt == nullptr) {
        return;
    }
    if (_inUse != nullptr) {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        *_inUse = false;
    } else {
        sqlite3_finalize(_stmt);
    }
}

void Stmt::bindText(int index, const std::string& value)
{
    if (_stmt == nullptr || failed()) {
        return;
    }
    const int rc = sqlite3_bind_text64(_stmt, index, value.data(), value.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        _error = sqlite3_errstr(rc);
    }
}

void Stmt::bindInt(int index, long long value)
{
    if (_stmt) {
        sqlite3_bind_int64(_stmt, index, value);
    }
}

void Stmt::bindBlob(int index, const void* data, unsigned long long bytes)
{
    if (_stmt == nullptr || failed()) {
        return;
    }
    // A blob over the limit is refused before any of its bytes is looked at.
    const int limit = sqlite3_limit(_conn._db, SQLITE_LIMIT_LENGTH, -1);
    int rc = SQLITE_TOOBIG;
    if (bytes == 0) {
        rc = sqlite3_bind_zeroblob(_stmt, index, 0);
    } else if (bytes <= static_cast<unsigned long long>(limit)) {
        rc = sqlite3_bind_blob64(_stmt, index, data, bytes, SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
        _error = sqlite3_errstr(rc);
    }
}

bool Stmt::step()
{
    // A statement whose values could not all be bound runs nothing.
    if (_stmt == nullptr || failed()) {
        return false;
    }
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        _error = sqlite3_errmsg(_conn._db);
        if (_error.empty()) {
            _error = sqlite3_errstr(rc);
        }
    }
    return false;
}

int Stmt::columnCount() { return _stmt ? sqlite3_column_count(_stmt) : 0; }

std::string Stmt::text(int column)
{
    int type = sqlite3_column_type(_stmt, column);
    if (type == SQLITE_NULL || type == SQLITE_BLOB) {
        return "";
    }
    const unsigned char* t = sqlite3_column_text(_stmt, column);
    int n = sqlite3_column_bytes(_stmt, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : "";
}

void Stmt::textInto(int column, std::string& out)
{
    // The connection is used by one thread at a time (it is opened without
    // SQLite's mutex), so the column's value may be read in place.
    sqlite3_value* value = sqlite3_column_value(_stmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        // The decimal text SQLite would make of it, without converting the
        // value in place.
        char buf[24];
        const std::to_chars_result r =
            std::to_chars(buf, buf + sizeof buf, sqlite3_value_int64(value));
        out.assign(buf, static_cast<size_t>(r.ptr - buf));
        return;
    }
    case SQLITE_NULL:
    case SQLITE_BLOB:
        out.clear();
        return;
    default: {
        const unsigned char* t = sqlite3_value_text(value);
        if (t == nullptr) {
            out.clear();
            return;
        }
        out.assign(reinterpret_cast<const char*>(t),
                   static_cast<size_t>(sqlite3_value_bytes(value)));
        return;
    }
    }
}

long long Stmt::integer(int column) { return sqlite3_column_int64(_stmt, column); }
const void* Stmt::blob(int column) { return sqlite3_column_blob(_stmt, column); }
int Stmt::bytes(int column) { return sqlite3_column_bytes(_stmt, column); }

}  // namespace VantorSpace
