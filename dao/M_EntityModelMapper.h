// Mapper of entity model versions over the meta table "T_M_EntityModel".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_EntityModelDAO into a row of "T_M_EntityModel" (eleven
/// columns, the key "id" never written) and a row back into a new
/// M_EntityModelDAO.
class M_EntityModelMapper : public subDBMapper {
public:
    M_EntityModelMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new model from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
