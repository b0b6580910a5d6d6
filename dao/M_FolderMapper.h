// Mapper of folders over the meta table "T_M_Folder".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_FolderDAO into a row of "T_M_Folder" (eight columns, the key
/// "id" never written) and a row back into a new M_FolderDAO.
class M_FolderMapper : public subDBMapper {
public:
    M_FolderMapper();

    /// RUN_FAIL for a null object, the row left as it was; else fills the
    /// row and returns RUN_SUCCESS.
    int doSave(ITableData& tableData, DAO* pdao) override;
    /// A new folder from the row, owned by the caller.
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
