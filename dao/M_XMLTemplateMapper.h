// Mapper of XML templates over the meta table "T_M_XMLTemplate_3".
#pragma once

#include "InstanceDataModel.h"
#include "Mapper.h"

namespace VantorSpace {

class DAO;

/// Turns an M_XMLTemplateDAO into a row of "T_M_XMLTemplate_3" and back.
class M_XMLTemplateMapper : public subDBMapper {
public:
    M_XMLTemplateMapper();
    int doSave(ITableData& tableData, DAO* pdao) override;
    DAO* doLoad(ITableData& qd) override;
};

}  // namespace VantorSpace
