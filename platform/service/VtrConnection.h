// The service library's own connection to one SQLite database file, and the
// statements run on it. Nothing outside the service library sees SQLite.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ResultReturnCode.h"

struct sqlite3;
struct sqlite3_stmt;

namespace VantorSpace {

/// One open database file, shared by every session and manager on it. The
/// connection finalises its cached statements and closes the file when the
/// last owner lets it go.
class VtrConnection {
public:
    ~VtrConnection();
    VtrConnection(const VtrConnection&) = delete;
    VtrConnection& operator=(const VtrConnection&) = delete;

    /// The shared connection to the existing SQLite file `nativePath`, opened
    /// on first use. A missing file, or one that is not a SQLite database,
    /// fails and nothing is created.
    static ResultMsg openExisting(const std::string& nativePath,
                                  std::shared_ptr<VtrConnection>& conn);

    /// A connection to the new, empty file `nativePath`, which the caller has
    /// just created exclusively.
    static ResultMsg openNew(const std::string& nativePath,
                             std::shared_ptr<VtrConnection>& conn);

    /// Whether the existing file `nativePath` is a SQLite database holding
    /// every table of `tables`. Reads only: the file and its folder are left
    /// as they are (no "-wal" or "-shm" file is made beside a file that was
    /// without them). A file that another connection holds locked is waited
    /// for, as the connections wait, and reported as busy after that.
    static ResultMsg probeTables(const std::string& nativePath,
                                 const std::vector<std::string>& tables);

    /// Runs SQL text of the service library's own that binds nothing.
    ResultMsg exec(const std::string& sql);

    /// Whether the database can still be read.
    ResultMsg check();

    /// The real name of table `name` (matched without case), "" when absent.
    std::string tableName(const std::string& name);
    /// The real name of a column of an existing table: the exact name, else
    /// one that matches without case; "" when the table has no such column.
    std::string columnName(const std::string& realTable, const std::string& column);
    /// The declared type of a column of an existing table, "" when unknown.
    std::string columnType(const std::string& realTable, const std::string& column);
    /// Forgets the cached schema after a change of structure.
    void invalidateSchema();

    long long lastInsertId();
    int changes();
    std::string errorMessage();
    const std::string& path() const { return _path; }

private:
    friend class Stmt;
    /// One column of the schema cache.
    struct ColumnInfo {
        std::string name;  ///< column name
        std::string type;  ///< declared type
    };
    /// One cached statement and whether a Stmt holds it now.
    struct CachedStmt {
        sqlite3_stmt* stmt;
        bool inUse;
    };

    VtrConnection(std::string path, sqlite3* db);
    static ResultMsg openWith(const std::string& nativePath, std::shared_ptr<VtrConnection>& conn);
    const std::vector<ColumnInfo>& columns(const std::string& realTable);
    const ColumnInfo* findColumn(const std::string& realTable, const std::string& column);

    std::string _path;                                     ///< canonical native path
    sqlite3* _db;                                          ///< owned handle
    unsigned long long _device = 0;                        ///< file identity: device
    unsigned long long _inode = 0;                         ///< file identity: inode
    std::map<std::string, CachedStmt> _cache;              ///< prepared statements by text
    std::map<std::string, std::vector<ColumnInfo>> _schema;  ///< columns by table
};

/// One statement run on a connection: taken from the connection's cache
/// (or prepared anew when the cached one is in use) and reset when it goes.
class Stmt {
public:
    Stmt(VtrConnection& conn, const std::string& sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return _stmt != nullptr; }
    const std::string& error() const { return _error; }

    /// Binds a value (index from 1). A text or blob that SQLite will not
    /// hold, longer than the connection's length limit, fails the statement:
    /// step() then runs nothing and failed() tells why.
    void bindText(int index, const std::string& value);
    void bindInt(int index, long long value);
    void bindBlob(int index, const void* data, unsigned long long bytes);

    /// Steps once: true with a row, false when done or on error (see failed()).
    bool step();
    bool failed() const { return !_error.empty(); }

    int columnCount();
    std::string text(int column);  ///< "" for NULL and blobs
    long long integer(int column);
    const void* blob(int column);
    int bytes(int column);

private:
    VtrConnection& _conn;
    sqlite3_stmt* _stmt;  ///< owned unless it is the connection's cached one
    bool* _inUse;         ///< the cache entry's in-use flag; null when owned
    std::string _error;
};

}  // namespace VantorSpace
