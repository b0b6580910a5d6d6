// Small helpers shared by the service library's sources.
#pragma once

#include <string>

#include "ResultReturnCode.h"
#include "VtrWinApi.h"

namespace VantorSpace {
namespace svc {

/// The failure of a manager that has no open database.
inline ResultMsg notOpen()
{
    return failResult("ERROR: 数据库未打开或不可用。");
}

/// `text` for a message: a NUL byte in it shows as "\0".
inline std::string shownText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return out;
}

/// A failure when the table or column name `name` holds a NUL byte (SQLite
/// and the comparisons of names would read only the part before it); `what`
/// says which kind of name it is. Success otherwise.
inline ResultMsg checkName(const std::string& name, const char* what)
{
    if (vtrwin::hasNul(name)) {
        return failResult(std::string("ERROR: ") + what + "含有空字符：" + shownText(name));
    }
    return ResultMsg();
}

/// The native form of the database path `path` into `native`; a failure
/// when it has none (a NUL byte in it, or bytes that are not GBK), as such
/// a path would name another file or none. An empty path is left to the
/// caller's own check.
inline ResultMsg nativeDbPath(const std::string& path, std::string& native)
{
    native = vtrwin::nativePath(path);
    if (vtrwin::hasNul(path) || (native.empty() && !path.empty())) {
        return failResult("ERROR: 数据库文件路径无效（含有空字符或无法转换的字符）：" +
                          shownText(path));
    }
    return ResultMsg();
}

}  // namespace svc
}  // namespace VantorSpace

#include <functional>
#include <list>
#include <memory>

#include "InstanceDataModel.h"

namespace VantorSpace {

class VtrConnection;

/// Creates a physical table with the key "id" and the given columns.
ResultMsg createPhysicalTable(VtrConnection& conn, const MTable& table,
                              const std::list<MNormalColumn>& columns);

/// What a new database gets besides the catalog, written on its connection
/// in the same transaction.
using CatalogFill = std::function<ResultMsg(VtrConnection&)>;

/// Creates the new file `nativePath` with the catalog in it and what `fill`
/// (when given) adds. The path holds either nothing or the whole database,
/// whenever the process stops; an existing file is never replaced, and a
/// failure (of `fill` too) leaves nothing behind.
ResultMsg createCatalogDatabase(const std::string& nativePath, const CatalogFill& fill);

}  // namespace VantorSpace
