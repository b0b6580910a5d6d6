// Mapper of dictionary entries over the meta table "T_M_DictData_2".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_DictDataDAO into a row of "T_M_DictData_2" and back.
class M_DictDataMapper : public subDBMapper {
public:
    M_DictDataMapper();
    int doSave(ITableData& tableData, DAO* pdao) override;
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
