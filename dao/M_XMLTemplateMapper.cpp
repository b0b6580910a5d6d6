/*
 * Binds the text and integer members of a template to their columns; MapperColumns does the
 * copying in both directions. Text passes unchanged, while integers travel as decimal text.
 */
#include "M_XMLTemplateMapper.h"

#include "M_XMLTemplateDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_XMLTemplateDAO>;

/// "T_M_XMLTemplate_3" in slot order; "MName_3" holds the own _name.
constexpr Columns::Column kColumns[] = {
    Columns::text("MName_3", &M_XMLTemplateDAO::_name),
    Columns::text("MCreateTime_3", &M_XMLTemplateDAO::_createTime),
    Columns::text("MContent_3", &M_XMLTemplateDAO::_content),
    Columns::integer("MProjectID_3", &M_XMLTemplateDAO::_projectID),
    Columns::integer("MModelID_3", &M_XMLTemplateDAO::_modelID),
    Columns::integer("MIsDeleted_3", &M_XMLTemplateDAO::_isDeleted),
    Columns::integer("MIsMain_3", &M_XMLTemplateDAO::_isMain),
};

}  // namespace

M_XMLTemplateMapper::M_XMLTemplateMapper() : subDBMapper()
{
    _entityInnerName = "T_M_XMLTemplate_3";
}

// Slots follow the list from 0, so "MName_3" is slot 0 here, whereas a row read by the finder has
// "id" there and "MName_3" in slot 1.
int M_XMLTemplateMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

// Columns the row lacks leave "" or 0 in the new object.
DAO* M_XMLTemplateMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
