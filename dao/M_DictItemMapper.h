// Mapper of dictionaries over the meta table "T_M_DictItem_2".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_DictItemDAO into a row of "T_M_DictItem_2" and back.
class M_DictItemMapper : public subDBMapper {
public:
    M_DictItemMapper();
    int doSave(ITableData& tableData, DAO* pdao) override;
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
