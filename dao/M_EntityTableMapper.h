// Mapper of entity tables over the meta table "T_M_EntityTable".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_EntityTableDAO into a row of "T_M_EntityTable" (eleven
/// columns, the key "id" never written) and a row back into a new
/// M_EntityTableDAO, whose data-dictionary flag stays 0.
class M_EntityTableMapper : public subDBMapper {
public:
    M_EntityTableMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new table from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
