// The service library's own connection to one SQLite database file, and the
// statements run on it. Nothing outside the service library sees SQLite.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ResultReturnCode.h"
#include "VtrNativeFiles.h"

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

    /// Statement text that was built from names of the schema, kept under a
    /// key of its builder's own for as long as the cached names hold (see
    /// SchemaScope); null when none is kept. Only text whose names all
    /// resolved is kept, so a key found here stands for a statement that
    /// would be built again the same.
    const std::string* keptSql(const std::string& key) const;
    void keepSql(std::string key, std::string sql);

    /// Names of tables and columns are answered from a cache of the schema,
    /// which holds as long as SQLite's schema version of the file stays the
    /// same: another connection, in this process or any other, that changes
    /// the structure changes the version, and the next look-up reads the
    /// schema again. Each look-up outside a scope checks the version on its
    /// own; a scope checks it once for every look-up made while it lives.
    /// Scopes nest; only the outermost one counts.
    class SchemaScope {
    public:
        enum Use {
            /// The version is read when the scope begins.
            Check,
            /// As Check, and the read transaction of that look stays open
            /// until the scope ends, so that the names and the rows read in
            /// it come from the same state of the file. Only for reads: a
            /// write in it could not wait for another writer's lock.
            HoldRead,
            /// For a statement that SQLite itself checks against the schema
            /// as it is when it runs (it names a table and columns only, and
            /// fails when one of them is gone): the cached names are taken
            /// as they are, and a failure is answered by recheck() and, when
            /// the names changed, by building the statement again.
            Trust,
        };
        SchemaScope(VtrConnection& conn, Use use);
        ~SchemaScope();
        SchemaScope(const SchemaScope&) = delete;
        SchemaScope& operator=(const SchemaScope&) = delete;

        /// Reads the version again (outermost scope, no read held): true
        /// when the cached names were forgotten because it changed.
        bool recheck();

    private:
        VtrConnection& _conn;
        bool _outermost;
    };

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
    /// Reads the schema version (leaving its statement active when `hold`)
    /// and forgets the cached names when it is not the one they were read
    /// at; true when it forgot them.
    bool checkSchema(bool hold);
    void clearSchemaCache();

    std::string _path;                                     ///< canonical native path
    sqlite3* _db;                                          ///< owned handle
    vtrwin::FileIdentity _file;                            ///< the file it was opened on
    std::map<std::string, CachedStmt> _cache;              ///< prepared statements by text
    std::unordered_map<std::string, std::vector<ColumnInfo>> _schema;  ///< columns by table
    /// Real table names by name with its ASCII letters in lower case (as
    /// SQLite compares table names); "" for a name that no table has.
    std::unordered_map<std::string, std::string> _tables;
    std::unordered_map<std::string, std::string> _sqlTexts;  ///< keptSql by key
    /// The schema version at which the cached names were read; -1 when they
    /// cannot be trusted past the current scope (unknown version, or read
    /// inside an explicit transaction that may yet be rolled back).
    long long _schemaVersion = -1;
    sqlite3_stmt* _versionStmt = nullptr;  ///< "PRAGMA schema_version", kept
    int _scopeDepth = 0;                   ///< live SchemaScope objects
    bool _holdingRead = false;             ///< _versionStmt left active by a scope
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
    void textInto(int column, std::string& out);  ///< text(column) into `out`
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
