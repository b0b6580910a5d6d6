// Mapper of delete-by interfaces over the meta table "T_M_DelByInterface_2".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_DelByInterfaceDAO into a row of "T_M_DelByInterface_2" (six
/// columns, the key "id" never written) and a row back into a new
/// M_DelByInterfaceDAO.
class M_DelByInterfaceMapper : public subDBMapper {
public:
    M_DelByInterfaceMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new interface from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
