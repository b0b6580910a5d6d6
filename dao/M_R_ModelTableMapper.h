// Mapper of model-table relations over the meta table "T_M_R_ModelTable".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_R_ModelTableDAO into a row of "T_M_R_ModelTable" (two integer
/// columns, the key "id" never written) and a row back into a new
/// M_R_ModelTableDAO.
class M_R_ModelTableMapper : public subDBMapper {
public:
    M_R_ModelTableMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new relation from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
