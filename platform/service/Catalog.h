// The catalog of meta tables that every platform database carries.
#pragma once

#include <string>
#include <vector>

namespace VantorSpace {
namespace catalog {

/// One column of a catalog table.
struct Column {
    const char* name;  ///< column name
    int type;          ///< COL_TYPE_INT or COL_TYPE_STRING
};

/// One catalog table with its columns (besides the key "id") and the
/// indexes that serve the finders searching it.
struct Table {
    const char* name;                               ///< table name
    std::vector<Column> columns;                    ///< in the mapper's order
    std::vector<std::vector<const char*>> indexes;  ///< column lists
};

/// The thirteen meta tables and the platform's own identity table.
const std::vector<Table>& tables();

/// Name of the table that holds the identity of an instance database.
extern const char* const kIdentityTable;

/// Whether `name` belongs to the catalog or to SQLite itself (case-blind):
/// such tables are never created, altered or dropped from outside.
bool isReservedTableName(const std::string& name);

/// The SQL that creates the whole catalog in an empty database.
std::vector<std::string> creationSql();

}  // namespace catalog
}  // namespace VantorSpace
