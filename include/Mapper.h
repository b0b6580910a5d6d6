// Common library: a mapper turns one DAO object into a row of its table and
// a row back into a new object.
#pragma once

#include <string>

#include "InstanceDataModel.h"
#include "VtrHostNames.h"

namespace VantorSpace {

class DAO;

/// Base of every mapper. It has exactly two virtual operations and, as the
/// generated mappers expect, no virtual destructor: a mapper adds no members
/// of its own, and the common library frees one with releaseMapper().
class Mapper {
public:
    Mapper() {}

    /// Fills `tableData` with the object's columns (never the key "id");
    /// RUN_FAIL for a null object.
    virtual int doSave(ITableData& tableData, DAO* pdao);
    /// A new object built from the row, owned by the caller.
    virtual DAO* doLoad(ITableData& qd);

    std::string _entityInnerName;  ///< physical name of the mapper's table
};

/// Base of the mappers of the tables in a platform database.
class subDBMapper : public Mapper {
public:
    subDBMapper() {}
};

/// Base of the mappers of the project-management tables (those of totalDAO
/// classes); it adds nothing to Mapper either.
class totalMapper : public Mapper {
public:
    totalMapper() {}
};

/// Frees a mapper that createMapper() handed out.
void releaseMapper(Mapper* mapper);

}  // namespace VantorSpace
