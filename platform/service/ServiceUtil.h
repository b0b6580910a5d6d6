// Small helpers shared by the service library's sources.
#pragma once

#include <string>

#include "ResultReturnCode.h"

namespace VantorSpace {
namespace svc {

/// The failure of a manager that has no open database.
inline ResultMsg notOpen()
{
    return failResult("ERROR: 数据库未打开或不可用。");
}

}  // namespace svc
}  // namespace VantorSpace

#include <list>
#include <memory>

#include "InstanceDataModel.h"

namespace VantorSpace {

class VtrConnection;

/// Creates a physical table with the key "id" and the given columns.
ResultMsg createPhysicalTable(VtrConnection& conn, const MTable& table,
                              const std::list<MNormalColumn>& columns);

/// Creates the new file `nativePath` exclusively with the catalog in it.
ResultMsg createCatalogDatabase(const std::string& nativePath,
                                std::shared_ptr<VtrConnection>& conn);

}  // namespace VantorSpace
