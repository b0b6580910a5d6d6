// Mapper of scene information over the meta table "T_M_SceneInfo_2".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_SceneInfoDAO into a row of "T_M_SceneInfo_2" (nine integer
/// columns, the key "id" never written) and a row back into a new
/// M_SceneInfoDAO.
class M_SceneInfoMapper : public subDBMapper {
public:
    M_SceneInfoMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new record from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
