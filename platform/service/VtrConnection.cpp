#include "VtrConnection.h"

#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>

#include "SqlText.h"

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

/// LIKE over GBK bytes: case-sensitive, "%" any run of characters, "_" one
/// character (a double-byte character counts as one), no length limit.
bool likeMatch(const unsigned char* pat, const unsigned char* pend, const unsigned char* str,
               const unsigned char* send)
{
    const unsigned char* starPat = nullptr;
    const unsigned char* starStr = nullptr;
    while (str < send) {
        if (pat < pend && *pat == '%') {
            starPat = ++pat;
            starStr = str;
            continue;
        }
        if (pat < pend && *pat == '_') {
            ++pat;
            str += charLen(str, send);
            continue;
        }
        if (pat < pend) {
            size_t n = charLen(pat, pend);
            if (static_cast<size_t>(send - str) >= n && std::equal(pat, pat + n, str)) {
                pat += n;
                str += n;
                continue;
            }
        }
        if (starPat == nullptr) {
            return false;
        }
        pat = starPat;
        starStr += charLen(starStr, send);
        str = starStr;
    }
    while (pat < pend && *pat == '%') {
        ++pat;
    }
    return pat == pend;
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
    std::filesystem::path p = std::filesystem::weakly_canonical(nativePath, ec);
    return ec ? nativePath : p.string();
}

}  // namespace

VtrConnection::VtrConnection(std::string path, sqlite3* db) : _path(std::move(path)), _db(db) {}

VtrConnection::~VtrConnection()
{
    for (auto& kv : _cache) {
        sqlite3_finalize(kv.second.stmt);
    }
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
    std::error_code ec;
    if (nativePath.empty() || !std::filesystem::is_regular_file(nativePath, ec)) {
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
    std::error_code ec;
    if (nativePath.empty() || !std::filesystem::is_regular_file(nativePath, ec)) {
        return failResult("ERROR: 数据库文件不存在：" + nativePath);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::string problem;
    if (rc != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    for (size_t i = 0; problem.empty() && i < tables.size(); ++i) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?",
                                -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, tables[i].c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        if (rc == SQLITE_DONE) {
            problem = "缺少元数据表 " + tables[i];
        } else if (rc != SQLITE_ROW) {
            problem = std::string("不是有效的数据库文件：") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    if (!problem.empty()) {
        return failResult("ERROR: " + problem + "：" + nativePath);
    }
    return ResultMsg();
}

ResultMsg VtrConnection::openWith(const std::string& nativePath,
                                  std::shared_ptr<VtrConnection>& conn)
{
    // One connection per file: a live connection is shared only while it
    // still works on the very file at this path (a file deleted or replaced
    // since gets a connection of its own).
    struct stat fileStat {};
    const bool known = ::stat(nativePath.c_str(), &fileStat) == 0;
    std::string key = canonical(nativePath);
    auto& r = registry();
    auto it = r.find(key);
    if (known && it != r.end()) {
        if (auto existing = it->second.lock()) {
            if (existing->_device == fileStat.st_dev && existing->_inode == fileStat.st_ino) {
                conn = existing;
                return ResultMsg();
            }
        }
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return failResult("ERROR: 无法打开数据库文件 " + nativePath + "：" + msg);
    }
    std::shared_ptr<VtrConnection> c(new VtrConnection(key, db));
    c->_device = known ? fileStat.st_dev : 0;
    c->_inode = known ? fileStat.st_ino : 0;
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
    Stmt st(*this, "SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    st.bindText(1, name);
    return st.step() ? st.text(0) : "";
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
    return _schema[realTable] = cols;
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
    const ColumnInfo* c = findColumn(realTable, column);
    return c ? c->name : "";
}

std::string VtrConnection::columnType(const std::string& realTable, const std::string& column)
{
    const ColumnInfo* c = findColumn(realTable, column);
    return c ? c->type : "";
}

void VtrConnection::invalidateSchema()
{
    // Cached statements stay: SQLite prepares them again after a change of
    // structure by itself.
    _schema.clear();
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
    if (_stmt) {
        sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
}

void Stmt::bindInt(int index, long long value)
{
    if (_stmt) {
        sqlite3_bind_int64(_stmt, index, value);
    }
}

void Stmt::bindBlob(int index, const void* data, int bytes)
{
    if (_stmt) {
        if (bytes == 0) {
            sqlite3_bind_zeroblob(_stmt, index, 0);
        } else {
            sqlite3_bind_blob(_stmt, index, data, bytes, SQLITE_TRANSIENT);
        }
    }
}

bool Stmt::step()
{
    if (_stmt == nullptr) {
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

long long Stmt::integer(int column) { return sqlite3_column_int64(_stmt, column); }
const void* Stmt::blob(int column) { return sqlite3_column_blob(_stmt, column); }
int Stmt::bytes(int column) { return sqlite3_column_bytes(_stmt, column); }

}  // namespace VantorSpace
