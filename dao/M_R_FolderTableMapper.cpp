/*
 * Translates folder-table relations to rows of "T_M_R_FolderTable" and back through the two pairs
 * in kColumns, shared by doSave and doLoad. The inherited _name has no entry there, so it is
 * neither written nor read back.
 */
#include "M_R_FolderTableMapper.h"

#include "M_R_FolderTableDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_R_FolderTableDAO>;

/// "T_M_R_FolderTable" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::integer("T_M_EntityTableID", &M_R_FolderTableDAO::_t_M_EntityTableID),
    Columns::integer("T_M_FolderID", &M_R_FolderTableDAO::_t_M_FolderID),
};

}  // namespace

M_R_FolderTableMapper::M_R_FolderTableMapper() : subDBMapper()
{
    _entityInnerName = "T_M_R_FolderTable";
}

int M_R_FolderTableMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_R_FolderTableMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
