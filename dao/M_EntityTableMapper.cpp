/*
 * Stores and loads entity tables through one list, kColumns, which pairs each column name with the
 * member that holds its value. doSave and doLoad both hand that list to the MapperColumns
 * template, so writing and reading cannot disagree about which member a column belongs to. A new
 * stored member needs its entry there, in its ASCII place.
 */
#include "M_EntityTableMapper.h"

#include "M_EntityTableDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_EntityTableDAO>;

/// "T_M_EntityTable" in slot order (column names in ASCII order). The
/// data-dictionary flag is transient and has no column.
constexpr Columns::Column kColumns[] = {
    Columns::integer("AddVersion", &M_EntityTableDAO::_addVersion),
    Columns::integer("CountType", &M_EntityTableDAO::_countType),
    Columns::integer("DelVersion", &M_EntityTableDAO::_delVersion),
    Columns::text("Description", &M_EntityTableDAO::_description),
    Columns::text("DisplayName", &M_EntityTableDAO::_displayName),
    Columns::text("InnerName", &M_EntityTableDAO::_innerName),
    Columns::integer("IsDeleted", &M_EntityTableDAO::_isDeleted),
    Columns::text("Name", &M_EntityTableDAO::_name),
    Columns::integer("Type", &M_EntityTableDAO::_type),
    Columns::integer("Version", &M_EntityTableDAO::_version),
    Columns::text("WhiteBoxType", &M_EntityTableDAO::_whiteBoxType),
};

}  // namespace

M_EntityTableMapper::M_EntityTableMapper() : subDBMapper()
{
    // doSave passes this name along with the columns, so it has to be set before the first save.
    _entityInnerName = "T_M_EntityTable";
}

int M_EntityTableMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_EntityTableMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
