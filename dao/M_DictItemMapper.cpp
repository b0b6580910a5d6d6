/*
 * Maps dictionaries to and from their rows by one column list that saving and loading share.
 */
#include "M_DictItemMapper.h"

#include "M_DictItemDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_DictItemDAO>;

/// "T_M_DictItem_2" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::text("MDictName_2", &M_DictItemDAO::_dictName),
    Columns::text("MInnerName_2", &M_DictItemDAO::_innerName),
};

}  // namespace

M_DictItemMapper::M_DictItemMapper() : subDBMapper()
{
    _entityInnerName = "T_M_DictItem_2";
}

int M_DictItemMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_DictItemMapper::doLoad(ITableData& qd)
{
    // Fills the dictionary's own members only; its entries are fetched separately through
    // M_DictItemDAO::getDictDataList.
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
