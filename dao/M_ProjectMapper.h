// Mapper of projects over the meta table "T_M_Project".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_ProjectDAO into a row of "T_M_Project" (eight columns, the
/// key "id" never written) and a row back into a new M_ProjectDAO.
class M_ProjectMapper : public subDBMapper {
public:
    M_ProjectMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new project from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
