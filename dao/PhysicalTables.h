// What the operations on the physical tables of the configuration database
// share.
#pragma once

#include <string>

#include "DataManager.h"

namespace VantorSpace {

/// Whether the physical table `table` exists on `idm`: a read of no row
/// from it works.
bool physicalTableExists(InstanceDataManager* idm, const std::string& table);

}  // namespace VantorSpace
