/*
 * Maps delete-by interfaces to and from their table rows through a single column list, which
 * saving and loading share so that both directions agree on the member behind each column.
 */
#include "M_DelByInterfaceMapper.h"

#include "M_DelByInterfaceDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_DelByInterfaceDAO>;

/// "T_M_DelByInterface_2" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::integer("MBExport_2", &M_DelByInterfaceDAO::_bExport),
    Columns::text("MDescription_2", &M_DelByInterfaceDAO::_description),
    Columns::text("MName_2", &M_DelByInterfaceDAO::_name),
    Columns::text("MParaList_2", &M_DelByInterfaceDAO::_paraList),
    Columns::integer("MType_2", &M_DelByInterfaceDAO::_type),
    Columns::integer("Mt_M_EntityTableID_2", &M_DelByInterfaceDAO::_t_M_EntityTableID),
};

}  // namespace

M_DelByInterfaceMapper::M_DelByInterfaceMapper() : subDBMapper()
{
    _entityInnerName = "T_M_DelByInterface_2";
}

int M_DelByInterfaceMapper::doSave(ITableData& tableData, DAO* pdao)
{
    // A further stored member needs only its entry in kColumns; neither this method nor doLoad
    // changes.
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_DelByInterfaceMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
