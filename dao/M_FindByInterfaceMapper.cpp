/*
 * Maps find-by interfaces to rows and back through kColumns, the one list that both doSave and
 * doLoad give to the MapperColumns template. Column names differ from member names here, so a
 * renamed column is changed in that list alone, while finders keep using the member name.
 */
#include "M_FindByInterfaceMapper.h"

#include "M_FindByInterfaceDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_FindByInterfaceDAO>;

/// "T_M_FindByInterface_2" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::integer("MBExport_2", &M_FindByInterfaceDAO::_bExport),
    Columns::text("MDescription_2", &M_FindByInterfaceDAO::_description),
    Columns::text("MName_2", &M_FindByInterfaceDAO::_name),
    Columns::text("MParaList_2", &M_FindByInterfaceDAO::_paraList),
    Columns::text("MSortAttributeList_2", &M_FindByInterfaceDAO::_sortAttributeList),
    Columns::integer("MSortType_2", &M_FindByInterfaceDAO::_sortType),
    Columns::integer("MType_2", &M_FindByInterfaceDAO::_type),
    Columns::integer("Mt_M_EntityTableID_2", &M_FindByInterfaceDAO::_t_M_EntityTableID),
};

}  // namespace

M_FindByInterfaceMapper::M_FindByInterfaceMapper() : subDBMapper()
{
    // This is the physical table name, suffix included; doSave hands it on together with the
    // column list.
    _entityInnerName = "T_M_FindByInterface_2";
}

int M_FindByInterfaceMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_FindByInterfaceMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
