/*
 * Maps dictionary entries to and from their rows by one shared column list.
 */
#include "M_DictDataMapper.h"

#include "M_DictDataDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_DictDataDAO>;

/// "T_M_DictData_2" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::integer("MCode_2", &M_DictDataDAO::_code),
    Columns::text("MDefault_2", &M_DictDataDAO::_default),
    Columns::text("MInternalName_2", &M_DictDataDAO::_internalName),
    Columns::integer("MRDictItemID_2", &M_DictDataDAO::_rDictItemID),
    Columns::text("MShowName_2", &M_DictDataDAO::_showName),
};

}  // namespace

M_DictDataMapper::M_DictDataMapper() : subDBMapper()
{
    _entityInnerName = "T_M_DictData_2";
}

int M_DictDataMapper::doSave(ITableData& tableData, DAO* pdao)
{
    // The inherited _name has no entry in kColumns, so a value set there is lost on saving.
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_DictDataMapper::doLoad(ITableData& qd)
{
    // The default flag arrives as plain text, which M_DictDataDAO compares with "TRUE".
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
