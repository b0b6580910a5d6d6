// What every header of the platform gives a host, and the code generated
// for it, besides its own declarations: the export macro ZUM, DELETE_PRT,
// and the names of the standard library and of the platform visible
// unqualified (`string`, `list`, `cout`, `ResultMsg`, `DAO`, ...).
//
// The unqualified names come through `using namespace std;` and `using
// namespace VantorSpace;` at global scope. The platform libraries and the
// system itself are built with VTR_BUILDING_SYSTEM defined and get neither
// directive: their own sources keep every name qualified.
#pragma once

#include <cstddef>
#include <iostream>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "VtrExport.h"

/// Deletes the object that the pointer variable `p` points to (nothing for
/// null) and sets `p` to null. It is a complete statement, a block, and is
/// written without a trailing semicolon: `DELETE_PRT(pdao)`.
#ifndef DELETE_PRT
#define DELETE_PRT(p) { delete (p); (p) = nullptr; }
#endif

#ifndef VTR_BUILDING_SYSTEM
namespace VantorSpace {
}
using namespace std;
using namespace VantorSpace;
#endif
