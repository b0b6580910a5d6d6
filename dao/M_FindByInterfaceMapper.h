// Mapper of find-by interfaces over the meta table "T_M_FindByInterface_2".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_FindByInterfaceDAO into a row of "T_M_FindByInterface_2"
/// (eight columns, the key "id" never written) and a row back into a new
/// M_FindByInterfaceDAO.
class M_FindByInterfaceMapper : public subDBMapper {
public:
    M_FindByInterfaceMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new interface from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
