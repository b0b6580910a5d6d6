/*
 * Reads and changes the rows, blobs and structure of SQLite tables on a shared connection. Names
 * from the caller are checked, resolved to their real spelling and quoted into the SQL, while row
 * values, conditions and keys are bound as parameters. The work runs inside a SchemaScope: reads
 * hold one state of the file, inserts and changes by key try the cached names first and may run
 * again, and the rest use the Check mode. Changes to the structure discard the cached schema
 * afterwards. Without a connection the row, blob and structure methods of the manager return a
 * failure.
 */
#include "DataManager.h"

#include <strings.h>

#include <cstring>

#include "Catalog.h"
#include "ServiceUtil.h"
#include "SqlText.h"
#include "VtrConnection.h"

namespace VantorSpace {

using sqltext::quoteIdent;

// --- dataManager ------------------------------------------------------------

dataManager::dataManager(std::shared_ptr<VtrConnection> conn)
    : _conn(std::move(conn)), _session(new VtrSession(_conn ? _conn->path() : "", _conn))
{
}

dataManager::~dataManager() = default;

// The manager keeps ownership. rebind() alters the session in place, so the pointer stays good for
// as long as the manager lives.
VtrSession* dataManager::getPSession() { return _session.get(); }

// Passing null detaches the manager, whose methods then report that nothing is open. The session
// has to change together with `_conn`, or it would go on naming and holding the previous file.
void dataManager::rebind(std::shared_ptr<VtrConnection> conn)
{
    _conn = std::move(conn);
    _session->_path = _conn ? _conn->path() : "";
    _session->_conn = _conn;
}

// --- helpers ------------------------------------------------------------------

namespace {

/// The real name of an existing table, or a failure naming it.
ResultMsg resolveTable(VtrConnection& conn, const std::string& table, std::string& real)
{
    ResultMsg named = svc::checkName(table, "数据表名");
    if (named.rCode != RUN_SUCCESS) {
        return named;
    }
    // SQLite's own tables (the key sequence among them) are no one's rows.
    real = strncasecmp(table.c_str(), "sqlite_", 7) == 0 ? "" : conn.tableName(table);
    // A missing table and one of SQLite's own both arrive here as an empty name and get the same
    // answer.
    if (real.empty()) {
        return failResult("ERROR: 数据表不存在：" + table);
    }
    return ResultMsg();
}

// Does for a column what resolveTable() does for a table. The callers pass the real table name, so
// the table has to be resolved first.
ResultMsg resolveColumn(VtrConnection& conn, const std::string& table, const std::string& column,
                        std::string& real)
{
    ResultMsg named = svc::checkName(column, "列名");
    if (named.rCode != RUN_SUCCESS) {
        return named;
    }
    real = conn.columnName(table, column);
    if (real.empty()) {
        return failResult("ERROR: 数据表 " + table + " 没有列：" + column);
    }
    return ResultMsg();
}

// The table goes first because the column is looked up under its real name; when the table fails,
// `realColumn` is left untouched.
ResultMsg resolveTableColumn(VtrConnection& conn, const std::string& table,
                             const std::string& column, std::string& realTable,
                             std::string& realColumn)
{
    ResultMsg rm = resolveTable(conn, table, realTable);
    return rm.rCode == RUN_SUCCESS ? resolveColumn(conn, realTable, column, realColumn) : rm;
}

/// A structure change may not touch the catalog's own tables or SQLite's.
ResultMsg checkUserTableName(const std::string& table)
{
    if (table.empty()) {
        return failResult("ERROR: 数据表名为空。");
    }
    ResultMsg named = svc::checkName(table, "数据表名");
    if (named.rCode != RUN_SUCCESS) {
        return named;
    }
    // This check guards the structure only. The row methods go through resolveTable() alone, so
    // rows of the meta tables can still be read and written.
    if (catalog::isReservedTableName(table)) {
        return failResult("ERROR: 不能修改系统数据表：" + table);
    }
    return ResultMsg();
}

/// The real name of an existing table that structure changes may touch.
ResultMsg resolveUserTable(VtrConnection& conn, const std::string& table, std::string& real)
{
    // Reserved names are refused before any lookup, so they give the same message whether or not
    // the table exists.
    ResultMsg rm = checkUserTableName(table);
    return rm.rCode == RUN_SUCCESS ? resolveTable(conn, table, real) : rm;
}

/// The WHERE clause of a list of conditions with its bound values in order.
ResultMsg buildWhere(VtrConnection& conn, const std::string& table,
                     const std::list<IQueryCondition>& conditions, bool anyOf, std::string& where,
                     std::vector<std::string>& values)
{
    where.clear();
    // An empty list leaves `where` empty, which selects every row. `values` is appended to and not
    // cleared, so the values of a SET part stay in front. Two conditions with "=" on Name and Type
    // give ` WHERE "Name" = ? AND "Type" = ?`, or OR in place of AND with `anyOf`.
    for (const IQueryCondition& c : conditions) {
        std::string col;
        ResultMsg rm = resolveColumn(conn, table, c.columnInnerName, col);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        // An operator cannot be bound as a parameter and goes into the SQL as text, so one that
        // normalizeOperator() answers with an empty string is refused here.
        std::string op = sqltext::normalizeOperator(c.operation);
        if (op.empty()) {
            return failResult("ERROR: 不支持的运算符：" + c.operation);
        }
        // Without a wildcard a case-sensitive like on text is plain
        // equality, which an index can serve.
        if (op == "LIKE" && !sqltext::hasLikeWildcard(c.columValue) &&
            strcasecmp(conn.columnType(table, col).c_str(), "TEXT") == 0) {
            op = "=";
        }
        where += where.empty() ? " WHERE " : (anyOf ? " OR " : " AND ");
        where += quoteIdent(col) + " " + op + " ?";
        // Added once for each mark written above, also when LIKE has become "=", so marks and
        // values stay equal in number and order.
        values.push_back(c.columValue);
    }
    return ResultMsg();
}

// Returns the next free parameter number: three values bound from 1 give 4, the place where
// updateRowById() then binds the key.
int bindAll(Stmt& st, const std::vector<std::string>& values, int first = 1)
{
    int i = first;
    for (const std::string& v : values) {
        st.bindText(i++, v);
    }
    return i;
}

// `_colNum` bounds the loops over the fixed slots of a row, so a count beyond ITABLEDATA_MAX_COLS
// would read past them. Zero passes: insertRow() has a form for it and buildSet() refuses it.
ResultMsg checkRow(const ITableData& row)
{
    if (row._colNum < 0 || row._colNum > ITABLEDATA_MAX_COLS) {
        return failResult("ERROR: 行数据的列数不正确：" + std::to_string(row._colNum));
    }
    return ResultMsg();
}

// For statements that give no rows. ok() reports a statement that could not be prepared, and
// failed() an error while it ran; the result of step() itself would not tell an error from the
// normal end.
ResultMsg stepDone(Stmt& st)
{
    if (!st.ok()) {
        return failResult("ERROR: " + st.error());
    }
    st.step();
    if (st.failed()) {
        return failResult("ERROR: " + st.error());
    }
    return ResultMsg();
}

// Numbers without a case of their own, 2 among them, become TEXT. The name given here also matters
// later: buildWhere() replaces a LIKE without wildcard by "=" only on columns whose type is TEXT.
const char* sqlType(int dataType)
{
    switch (dataType) {
    case 1:
        return "INTEGER";
    case 3:
        return "REAL";
    case 4:
    case 5:
    case 6:
        return "BLOB";
    default:
        return "TEXT";
    }
}

/// The definition of one physical column. A default value becomes a string
/// literal with its quotes doubled; a definition cannot bind parameters.
std::string columnDefinition(const MNormalColumn& c)
{
    std::string def = quoteIdent(c.innerName) + " " + sqlType(c.dataType);
    // Without a default no clause is written, and rows that give the column no value hold NULL.
    if (!c.defaultValue.empty()) {
        std::string lit = "'";
        for (char ch : c.defaultValue) {
            // The default it's comes out as DEFAULT 'it''s'; left single, the inner quote would
            // end the literal early.
            lit += ch;
            if (ch == '\'') {
                lit += '\'';
            }
        }
        def += " DEFAULT " + lit + "'";
    }
    return def;
}

}  // namespace

// --- rows ---------------------------------------------------------------------

InstanceDataManager::InstanceDataManager(std::shared_ptr<VtrConnection> conn)
    : dataManager(std::move(conn))
{
}

InstanceDataManager::~InstanceDataManager() = default;

namespace {

/// The SELECT of a row query and its bound values, with every name checked
/// and resolved to the real one.
ResultMsg buildSelectSql(VtrConnection& conn, const RowQuery& query, std::string& sql,
                         std::vector<std::string>& values)
{
    // Each result row has to fit into the fixed slots of one ITableData, so a wider query is
    // refused before any name is looked up.
    if (query.columns.size() > static_cast<size_t>(ITABLEDATA_MAX_COLS)) {
        return failResult("ERROR: 一行最多80列。");
    }
    std::string table;
    ResultMsg rm = resolveTable(conn, query.table, table);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    sql = "SELECT ";
    for (size_t i = 0; i < query.columns.size(); ++i) {
        std::string col;
        rm = resolveColumn(conn, table, query.columns[i].name, col);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        sql += (i ? ", " : "") + quoteIdent(col);
    }
    // SELECT needs at least one expression. The constant gives one row for each match with no slot
    // filled, which is enough to count rows or test for one.
    if (query.columns.empty()) {
        sql += "1";
    }
    sql += " FROM " + quoteIdent(table);
    std::string where;
    rm = buildWhere(conn, table, query.conditions, query.anyOf, where, values);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    sql += where + " ORDER BY ";
    if (!query.orderColumn.empty()) {
        std::string col;
        rm = resolveColumn(conn, table, query.orderColumn, col);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        sql += quoteIdent(col) + (query.descending ? " DESC, " : " ASC, ");
    }
    // The key settles ties in the order column, so equal rows come back in the same order each
    // time, and it is the whole order when no column was named.
    sql += "\"id\" ASC";
    return ResultMsg();
}

/// `part` appended to a cache key with its length in front, so that no two
/// lists of parts make the same key.
void keyPart(std::string& key, const std::string& part)
{
    // The length goes in as four bytes, highest first: 300 becomes 0, 0, 1, 44. Without it the
    // parts "ab", "c" and "a", "bc" would both read "abc".
    const size_t n = part.size();
    const char size[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                          static_cast<char>(n >> 8), static_cast<char>(n)};
    // The size is passed explicitly because the bytes usually include zeros, at which a plain
    // string append would stop.
    key.append(size, sizeof size);
    key += part;
}

/// Everything that the SELECT of a row query is built from: its names, its
/// operators and, for each condition, whether its value holds a wildcard.
std::string selectKey(const RowQuery& query)
{
    // Whatever buildSelectSql() comes to use for its text must go into this key too, or two
    // different queries would share one statement. Column types stay out because they do not
    // affect the SQL.
    std::string key = "S";
    keyPart(key, query.table);
    for (const RowColumn& c : query.columns) {
        keyPart(key, c.name);
    }
    key += query.anyOf ? "|" : "&";
    for (const IQueryCondition& c : query.conditions) {
        keyPart(key, c.columnInnerName);
        keyPart(key, c.operation);
        // The value itself is bound and not part of the text, but a wildcard decides between LIKE
        // and "=". So LIKE with "abc" and with "xyz" share one entry, and LIKE with "ab%" gets its
        // own.
        key += sqltext::hasLikeWildcard(c.columValue) ? '%' : '=';
    }
    key += query.descending ? 'D' : 'A';
    keyPart(key, query.orderColumn);
    return key;
}

/// The SELECT of a row query and its bound values, with every name checked
/// and resolved to the real one; built once for each shape of query while
/// the schema stays as it is.
ResultMsg selectSql(VtrConnection& conn, const RowQuery& query, std::string& sql,
                    std::vector<std::string>& values)
{
    std::string key = selectKey(query);
    // On a hit the name checks are skipped, since they passed when the text was built. The values
    // differ from call to call and are collected again, in the order buildWhere() would give them.
    if (const std::string* kept = conn.keptSql(key)) {
        sql = *kept;
        values.reserve(query.conditions.size());
        for (const IQueryCondition& c : query.conditions) {
            values.push_back(c.columValue);
        }
        return ResultMsg();
    }
    ResultMsg rm = buildSelectSql(conn, query, sql, values);
    // Failures are not kept, so a query refused for a missing table or column is worked out anew
    // the next time.
    if (rm.rCode == RUN_SUCCESS) {
        conn.keepSql(std::move(key), sql);
    }
    return rm;
}

/// `to` = `from`, written only when they differ, so that a record filled
/// again keeps the text it already holds.
void assignName(std::string& to, const std::string& from)
{
    if (to != from) {
        to = from;
    }
}

/// Runs the query, reading each row into the record that `next()` gives
/// (a new one, or the same one again) and handing it to `take`, which
/// returns false to stop. The slots in use get the query's names, types
/// and the row's values; every other slot is left empty.
template <class Next, class Take>
ResultMsg readRows(VtrConnection& conn, const RowQuery& query, Next&& next, Take&& take)
{
    // One read: the names and the rows come from the same state of the file.
    VtrConnection::SchemaScope schema(conn, VtrConnection::SchemaScope::HoldRead);
    std::string sql;
    std::vector<std::string> values;
    ResultMsg rm = selectSql(conn, query, sql, values);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // Declared after the schema scope and therefore destroyed before it, so the statement is gone
    // by the time the held read ends.
    Stmt st(conn, sql);
    if (!st.ok()) {
        return failResult("ERROR: " + st.error());
    }
    bindAll(st, values);
    const int used = static_cast<int>(query.columns.size());
    while (st.step()) {
        ITableData& row = next();
        assignName(row._tableInnerName, query.table);
        row._colNum = used;
        // Slot i belongs to query column i, because the SELECT lists the columns in the query's
        // order.
        for (int i = 0; i < used; ++i) {
            const RowColumn& column = query.columns[static_cast<size_t>(i)];
            assignName(row._cloInnerName[i], column.name);
            row._colType[i] = column.type;
            st.textInto(i, row._colValue[i]);
        }
        // Matters when one record is used again: if it held five columns before and this query has
        // three, slots 3 and 4 would still show the old names and values.
        for (int i = used; i < ITABLEDATA_MAX_COLS; ++i) {
            if (!row._cloInnerName[i].empty()) {
                row._cloInnerName[i].clear();
            }
            if (!row._colValue[i].empty()) {
                row._colValue[i].clear();
            }
        }
        // Stopping early counts as success; the remaining rows are not read.
        if (!take(row)) {
            return ResultMsg();
        }
    }
    // step() ends the loop both after the last row and on an error, so the error has to be asked
    // for separately.
    if (st.failed()) {
        return failResult("ERROR: " + st.error());
    }
    return ResultMsg();
}

}  // namespace

ResultMsg InstanceDataManager::selectRows(const RowQuery& query, std::list<ITableData>& rows)
{
    if (!_conn) {
        return svc::notOpen();
    }
    // Each row is built in its place in the list, never copied.
    std::list<ITableData> found;
    ResultMsg rm = readRows(
        *_conn, query, [&]() -> ITableData& { return found.emplace_back(); },
        [](ITableData&) { return true; });
    if (rm.rCode == RUN_SUCCESS) {
        // Rows are joined to the caller's list only after the whole read has succeeded. A failure
        // halfway leaves that list as it was, and rows already in it are kept.
        rows.splice(rows.end(), found);
    }
    return rm;
}

// The same record is filled again for each row, so `each` must copy whatever it wants to keep. It
// runs while the statement is open and the read is held. When an error comes halfway, the rows
// before it have already been handed over.
ResultMsg InstanceDataManager::eachRow(const RowQuery& query, ITableData& row,
                                       const std::function<bool(ITableData&)>& each)
{
    if (!_conn) {
        return svc::notOpen();
    }
    return readRows(
        *_conn, query, [&]() -> ITableData& { return row; },
        [&](ITableData& r) { return each(r); });
}

ResultMsg InstanceDataManager::getITableData(std::string table, std::vector<MNormalColumn> columns,
                                             std::list<IQueryCondition> conditions,
                                             std::list<ITableData>& rows, IOrderClause* order)
{
    // Translates the separate arguments into a RowQuery, so this call follows the same path as
    // selectRows() and appends to `rows` in the same way.
    RowQuery q;
    q.table = table;
    for (const MNormalColumn& c : columns) {
        q.columns.push_back({c.innerName, c.dataType});
    }
    q.conditions = conditions;
    if (order != nullptr) {
        std::string type = order->orderType;
        q.orderColumn = order->orderColumn;
        // Cuts spaces from both ends: in "  Name " the first other character is at 2 and the last
        // at 5, so 5 - 2 + 1 = 4 characters remain. A name of spaces alone becomes empty and
        // leaves the order to the key.
        size_t b = q.orderColumn.find_first_not_of(' ');
        q.orderColumn = b == std::string::npos
                            ? ""
                            : q.orderColumn.substr(b, q.orderColumn.find_last_not_of(' ') - b + 1);
        // DESC or desc anywhere in the text turns the order around; other text, including none,
        // means ascending. Without an order column the flag has no effect.
        q.descending = type.find("DESC") != std::string::npos ||
                       type.find("desc") != std::string::npos;
    }
    return selectRows(q, rows);
}

namespace {

/// Runs `attempt` on the cached names as they stand and, when it fails and
/// the names turn out to have changed meanwhile, once more on the names read
/// again: a failed attempt has changed nothing (SQLite undoes a statement
/// that fails), and SQLite itself checks the statement of a succeeding one
/// against the schema as it is when it runs.
template <class Attempt>
ResultMsg onTrustedNames(VtrConnection& conn, Attempt&& attempt)
{
    VtrConnection::SchemaScope schema(conn, VtrConnection::SchemaScope::Trust);
    ResultMsg rm = attempt();
    // Since `attempt` may run twice, it has to build its strings and values inside itself. Lists
    // kept outside would hold every value double on the second run.
    if (rm.rCode != RUN_SUCCESS && schema.recheck()) {
        rm = attempt();
    }
    return rm;
}

}  // namespace

ResultMsg InstanceDataManager::insertRow(const ITableData& row, int& newId)
{
    if (!_conn) {
        return svc::notOpen();
    }
    ResultMsg rm = checkRow(row);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    VtrConnection& conn = *_conn;
    return onTrustedNames(conn, [&]() -> ResultMsg {
        std::string table;
        ResultMsg step = resolveTable(conn, row._tableInnerName, table);
        if (step.rCode != RUN_SUCCESS) {
            return step;
        }
        std::string names, marks;
        std::vector<std::string> values;
        for (int i = 0; i < row._colNum; ++i) {
            std::string col;
            step = resolveColumn(conn, table, row._cloInnerName[i], col);
            if (step.rCode != RUN_SUCCESS) {
                return step;
            }
            // Compares the real name, so a caller's "ID" is caught too when the table spells its
            // key "id", as the tables created here do.
            if (col == "id") {
                return failResult("ERROR: 新增记录不能指定键 id，键由数据库给出。");
            }
            names += (i ? ", " : "") + quoteIdent(col);
            marks += i ? ", ?" : "?";
            values.push_back(row._colValue[i]);
        }
        // SQLite does not accept an empty column list, so a row without columns uses DEFAULT
        // VALUES. Two columns a and b give ("a", "b") VALUES (?, ?).
        std::string sql = "INSERT INTO " + quoteIdent(table) +
                          (row._colNum == 0 ? " DEFAULT VALUES"
                                            : " (" + names + ") VALUES (" + marks + ")");
        Stmt st(conn, sql);
        bindAll(st, values);
        step = stepDone(st);
        // `newId` is written only on success, and read before any other insert on this connection
        // can replace the number.
        if (step.rCode == RUN_SUCCESS) {
            newId = static_cast<int>(conn.lastInsertId());
        }
        return step;
    });
}

ResultMsg InstanceDataManager::addITableData(ITableData row, int flag)
{
    (void)flag;
    // The new key is dropped here; a caller that needs it has to use insertRow().
    int id = 0;
    return insertRow(row, id);
}

namespace {

/// "UPDATE t SET a = ?, b = ?" for the slots of a row, with their values.
ResultMsg buildSet(VtrConnection& conn, const std::string& table, const ITableData& row,
                   std::string& sql, std::vector<std::string>& values)
{
    // checkRow() lets a count of 0 through, but an UPDATE needs at least one assignment.
    if (row._colNum <= 0) {
        return failResult("ERROR: 行数据没有列。");
    }
    sql = "UPDATE " + quoteIdent(table) + " SET ";
    for (int i = 0; i < row._colNum; ++i) {
        std::string col;
        ResultMsg rm = resolveColumn(conn, table, row._cloInnerName[i], col);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        // The key names the row: a row moved onto another key would leave
        // whoever holds the old one reading some other object.
        if (col == "id") {
            return failResult("ERROR: 修改记录不能改写键 id。");
        }
        sql += (i ? ", " : "") + quoteIdent(col) + " = ?";
        values.push_back(row._colValue[i]);
    }
    return ResultMsg();
}

}  // namespace

ResultMsg InstanceDataManager::updateRowById(const ITableData& row, int id)
{
    if (!_conn) {
        return svc::notOpen();
    }
    ResultMsg rm = checkRow(row);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    VtrConnection& conn = *_conn;
    return onTrustedNames(conn, [&]() -> ResultMsg {
        std::string table, sql;
        std::vector<std::string> values;
        ResultMsg step = resolveTable(conn, row._tableInnerName, table);
        if (step.rCode == RUN_SUCCESS) {
            step = buildSet(conn, table, row, sql, values);
        }
        if (step.rCode != RUN_SUCCESS) {
            return step;
        }
        Stmt st(conn, sql + " WHERE \"id\" = ?");
        // The key's mark stands after those of the SET part, so its number depends on the row:
        // with two columns they take 1 and 2, and the key is bound to 3.
        int next = bindAll(st, values);
        st.bindInt(next, id);
        step = stepDone(st);
        // An UPDATE that matches no row is no error to SQLite, so the count has to be asked. A
        // matched row counts even when its values stay the same, so 0 means that the key is
        // missing.
        if (step.rCode == RUN_SUCCESS && conn.changes() == 0) {
            return failResult("ERROR: 数据表 " + table + " 中没有 id 为 " + std::to_string(id) +
                              " 的记录。");
        }
        return step;
    });
}

ResultMsg InstanceDataManager::updateITableData(ITableData row,
                                                std::list<IQueryCondition> conditions)
{
    if (!_conn) {
        return svc::notOpen();
    }
    VtrConnection::SchemaScope schema(*_conn, VtrConnection::SchemaScope::Check);
    ResultMsg rm = checkRow(row);
    std::string table, sql, where;
    std::vector<std::string> values;
    // Each step runs only if the one before succeeded, so the first failure is the one returned
    // and nothing is written. SET values must be collected before WHERE values, because the marks
    // are numbered from left to right.
    if (rm.rCode == RUN_SUCCESS) {
        rm = resolveTable(*_conn, row._tableInnerName, table);
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = buildSet(*_conn, table, row, sql, values);
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = buildWhere(*_conn, table, conditions, false, where, values);
    }
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // Without conditions `where` is empty and every row is changed. Matching no row is a success
    // here, unlike in updateRowById().
    Stmt st(*_conn, sql + where);
    bindAll(st, values);
    return stepDone(st);
}

ResultMsg InstanceDataManager::deleteITableDataAll(std::string table)
{
    if (!_conn) {
        return svc::notOpen();
    }
    VtrConnection& conn = *_conn;
    return onTrustedNames(conn, [&]() -> ResultMsg {
        std::string real;
        ResultMsg step = resolveTable(conn, table, real);
        if (step.rCode != RUN_SUCCESS) {
            return step;
        }
        // Removes the rows and keeps the table, and an already empty table is no failure. In a
        // table with an AUTOINCREMENT key the numbering goes on from where it was.
        Stmt st(conn, "DELETE FROM " + quoteIdent(real));
        return stepDone(st);
    });
}

ResultMsg InstanceDataManager::deleteITableDataById(std::string table, int id)
{
    if (!_conn) {
        return svc::notOpen();
    }
    VtrConnection& conn = *_conn;
    return onTrustedNames(conn, [&]() -> ResultMsg {
        std::string real;
        ResultMsg step = resolveTable(conn, table, real);
        if (step.rCode != RUN_SUCCESS) {
            return step;
        }
        Stmt st(conn, "DELETE FROM " + quoteIdent(real) + " WHERE \"id\" = ?");
        st.bindInt(1, id);
        step = stepDone(st);
        // A missing key is reported as a failure, so deleting the same row twice fails the second
        // time.
        if (step.rCode == RUN_SUCCESS && conn.changes() == 0) {
            return failResult("ERROR: 数据表 " + real + " 中没有 id 为 " + std::to_string(id) +
                              " 的记录。");
        }
        return step;
    });
}

ResultMsg InstanceDataManager::deleteITableDataByCondition(std::string table,
                                                           std::list<IQueryCondition> conditions)
{
    if (!_conn) {
        return svc::notOpen();
    }
    VtrConnection::SchemaScope schema(*_conn, VtrConnection::SchemaScope::Check);
    // With no conditions the WHERE clause would be empty and the statement would delete every row;
    // that is left to deleteITableDataAll().
    if (conditions.empty()) {
        return failResult("ERROR: 按条件删除时条件不能为空。");
    }
    std::string real, where;
    std::vector<std::string> values;
    ResultMsg rm = resolveTable(*_conn, table, real);
    if (rm.rCode == RUN_SUCCESS) {
        rm = buildWhere(*_conn, real, conditions, false, where, values);
    }
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    Stmt st(*_conn, "DELETE FROM " + quoteIdent(real) + where);
    bindAll(st, values);
    // Success says that the statement ran, not that a row matched.
    return stepDone(st);
}

// --- blobs --------------------------------------------------------------------

ResultMsg InstanceDataManager::getIBlobTableData(std::string table, std::string column, int id,
                                                 double*& data, int& size)
{
    if (!_conn) {
        return svc::notOpen();
    }
    VtrConnection::SchemaScope schema(*_conn, VtrConnection::SchemaScope::HoldRead);
    std::string realTable, realCol;
    ResultMsg rm = resolveTableColumn(*_conn, table, column, realTable, realCol);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    Stmt st(*_conn, "SELECT " + quoteIdent(realCol) + " FROM " + quoteIdent(realTable) +
                        " WHERE \"id\" = ?");
    st.bindInt(1, id);
    // No row can mean an error or a key that does not exist, and failed() tells which. In both
    // cases `data` and `size` keep what the caller had in them.
    if (!st.step()) {
        return failResult(st.failed() ? "ERROR: " + st.error()
                                : "ERROR: 数据表 " + realTable + " 中没有 id 为 " +
                                      std::to_string(id) + " 的记录。");
    }
    // `size` counts doubles, not bytes, and a remainder is dropped: 20 bytes give 2 doubles. An
    // empty or NULL column gives 0, which is a success with a null pointer.
    const size_t count = static_cast<size_t>(st.bytes(0)) / sizeof(double);
    data = nullptr;
    size = static_cast<int>(count);  // SQLite holds less than 2 GiB in one blob
    if (count > 0) {
        // The array passes to the caller, who has to release it with delete[]. Whatever `data`
        // pointed to before is not released here.
        data = new double[count];
        // Copied because the blob's memory belongs to the statement, which ends with this method.
        std::memcpy(data, st.blob(0), count * sizeof(double));
    }
    return ResultMsg();
}

ResultMsg InstanceDataManager::updateIBlobTableData(std::string table, std::string column,
                                                    double* data, int size, int id)
{
    if (!_conn) {
        return svc::notOpen();
    }
    // `size` is a number of doubles. A null pointer is accepted together with 0, which stores a
    // blob without content.
    if (size < 0 || (size > 0 && data == nullptr)) {
        return failResult("ERROR: blob 数据为空或长度不正确。");
    }
    VtrConnection& conn = *_conn;
    return onTrustedNames(conn, [&]() -> ResultMsg {
        std::string realTable, realCol;
        ResultMsg step = resolveTableColumn(conn, table, column, realTable, realCol);
        if (step.rCode != RUN_SUCCESS) {
            return step;
        }
        Stmt st(conn, "UPDATE " + quoteIdent(realTable) + " SET " + quoteIdent(realCol) +
                          " = ? WHERE \"id\" = ?");
        // In 64 bits: a count past 2^28 doubles is more bytes than an int holds.
        st.bindBlob(1, data, static_cast<unsigned long long>(size) * sizeof(double));
        st.bindInt(2, id);
        step = stepDone(st);
        // Without this test a write to a missing key would pass for a stored blob.
        if (step.rCode == RUN_SUCCESS && conn.changes() == 0) {
            return failResult("ERROR: 数据表 " + realTable + " 中没有 id 为 " +
                              std::to_string(id) + " 的记录。");
        }
        return step;
    });
}

// --- structure ----------------------------------------------------------------

ResultMsg createPhysicalTable(VtrConnection& conn, const MTable& table,
                              const std::list<MNormalColumn>& columns)
{
    ResultMsg rm = checkUserTableName(table.innerName);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    VtrConnection::SchemaScope schema(conn, VtrConnection::SchemaScope::Check);
    // Looked up first so that the caller gets a clear message; CREATE TABLE would fail on an
    // existing name as well.
    if (!conn.tableName(table.innerName).empty()) {
        return failResult("ERROR: 数据表已存在：" + table.innerName);
    }
    std::string sql = "CREATE TABLE " + quoteIdent(table.innerName) +
                      " (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT";
    // The key is entered before the caller's columns, so a column called "id" or "ID" is refused
    // as a duplicate.
    std::vector<std::string> seen{"id"};
    for (const MNormalColumn& c : columns) {
        if (c.innerName.empty()) {
            return failResult("ERROR: 列名为空：" + table.innerName);
        }
        rm = svc::checkName(c.innerName, "列名");
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (const std::string& s : seen) {
            // SQLite treats column names that differ only in case as the same, so "Name" and
            // "NAME" clash.
            if (strcasecmp(s.c_str(), c.innerName.c_str()) == 0) {
                return failResult("ERROR: 列名重复：" + c.innerName);
            }
        }
        seen.push_back(c.innerName);
        sql += ", " + columnDefinition(c);
    }
    sql += ")";
    // One statement creates the table with all its columns, so a failure leaves no half-built
    // table. Columns code of type 1 and note of type 2 give "id" INTEGER PRIMARY KEY
    // AUTOINCREMENT, "code" INTEGER, "note" TEXT.
    rm = conn.exec(sql);
    // Comes before the result is looked at, so the cached names are dropped whether or not the
    // statement succeeded.
    conn.invalidateSchema();
    if (rm.rCode != RUN_SUCCESS) {
        return failResult("ERROR: 建立数据表失败：" + table.innerName + "：" + rm.rMsg);
    }
    return rm;
}

ResultMsg InstanceDataManager::addMTableInstance(MTable table, std::list<MNormalColumn> columns)
{
    if (!_conn) {
        return svc::notOpen();
    }
    return createPhysicalTable(*_conn, table, columns);
}

ResultMsg InstanceDataManager::addNormalColumnInstance(std::string table, MNormalColumn column)
{
    if (!_conn) {
        return svc::notOpen();
    }
    VtrConnection::SchemaScope schema(*_conn, VtrConnection::SchemaScope::Check);
    std::string real;
    ResultMsg rm = resolveUserTable(*_conn, table, real);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    if (column.innerName.empty()) {
        return failResult("ERROR: 列名为空：" + table);
    }
    rm = svc::checkName(column.innerName, "列名");
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // Asked with the real table name; the messages keep the spelling that the caller used.
    if (!_conn->columnName(real, column.innerName).empty()) {
        return failResult("ERROR: 列已存在：" + table + "." + column.innerName);
    }
    // Rows already in the table show the column's default, or NULL when it has none.
    rm = _conn->exec("ALTER TABLE " + quoteIdent(real) + " ADD COLUMN " + columnDefinition(column));
    // Otherwise the cached names would lack the new column and resolveColumn() could refuse it.
    _conn->invalidateSchema();
    if (rm.rCode != RUN_SUCCESS) {
        return failResult("ERROR: 添加列失败：" + table + "." + column.innerName + "：" + rm.rMsg);
    }
    return rm;
}

ResultMsg InstanceDataManager::delTableInstance(std::string table)
{
    if (!_conn) {
        return svc::notOpen();
    }
    VtrConnection::SchemaScope schema(*_conn, VtrConnection::SchemaScope::Check);
    std::string real;
    ResultMsg rm = resolveUserTable(*_conn, table, real);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // Takes the table's rows and indexes with it. Entries in the meta tables that describe this
    // table are not touched here.
    rm = _conn->exec("DROP TABLE " + quoteIdent(real));
    // Otherwise the cached names could still present the dropped table as existing.
    _conn->invalidateSchema();
    if (rm.rCode != RUN_SUCCESS) {
        return failResult("ERROR: 删除数据表失败：" + table + "：" + rm.rMsg);
    }
    return rm;
}

ResultMsg InstanceDataManager::initialMetaDataCache()
{
    if (!_conn) {
        return svc::notOpen();
    }
    // Reads nothing itself: it discards the cached names, so that later calls work from the schema
    // as it then is.
    _conn->invalidateSchema();
    return ResultMsg();
}

}  // namespace VantorSpace
