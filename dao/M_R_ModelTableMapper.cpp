/*
 * Translates model-table relations to rows of "T_M_R_ModelTable" and back through the two pairs in
 * kColumns. Since doSave and doLoad share them, a pair added there takes effect in both directions
 * at once.
 */
#include "M_R_ModelTableMapper.h"

#include "M_R_ModelTableDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_R_ModelTableDAO>;

/// "T_M_R_ModelTable" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::integer("T_M_EntityModelID", &M_R_ModelTableDAO::_t_M_EntityModelID),
    Columns::integer("T_M_EntityTableID", &M_R_ModelTableDAO::_t_M_EntityTableID),
};

}  // namespace

M_R_ModelTableMapper::M_R_ModelTableMapper() : subDBMapper()
{
    _entityInnerName = "T_M_R_ModelTable";
}

int M_R_ModelTableMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_R_ModelTableMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
