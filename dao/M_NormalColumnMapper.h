// Mapper of normal columns over the meta table "T_M_NormalColumn".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_NormalColumnDAO into a row of "T_M_NormalColumn" (24 columns
/// in ASCII order of their names, the key "id" never written) and a row
/// back into a new M_NormalColumnDAO.
class M_NormalColumnMapper : public subDBMapper {
public:
    M_NormalColumnMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new column from the row (constructor values first, then every
    /// column; a column the row lacks gives 0 or ""), owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
