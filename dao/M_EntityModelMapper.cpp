/*
 * Translates entity model versions between objects and rows of their meta table. A single constant
 * list pairs each column name with a member and its kind, and both directions hand that same list
 * to the shared column helper, so a column is added or renamed in one place and saving and loading
 * cannot drift apart.
 */
#include "M_EntityModelMapper.h"

#include "M_EntityModelDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_EntityModelDAO>;

/// "T_M_EntityModel" in slot order (column names in ASCII order).
constexpr Columns::Column kColumns[] = {
    Columns::text("CreateTime", &M_EntityModelDAO::_createTime),
    Columns::text("Description", &M_EntityModelDAO::_description),
    Columns::text("DisplayName", &M_EntityModelDAO::_displayName),
    Columns::integer("IsDeleted", &M_EntityModelDAO::_isDeleted),
    Columns::integer("IsReleased", &M_EntityModelDAO::_isReleased),
    Columns::integer("IsVersionLocked", &M_EntityModelDAO::_isVersionLocked),
    Columns::text("Name", &M_EntityModelDAO::_name),
    Columns::integer("RProjectID", &M_EntityModelDAO::_rProjectID),
    Columns::integer("Type", &M_EntityModelDAO::_type),
    Columns::text("UpdateTime", &M_EntityModelDAO::_updateTime),
    Columns::integer("Version", &M_EntityModelDAO::_version),
};

}  // namespace

M_EntityModelMapper::M_EntityModelMapper() : subDBMapper()
{
    // doSave passes this name on with the row, so it has to be set before anything is saved.
    _entityInnerName = "T_M_EntityModel";
}

int M_EntityModelMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_EntityModelMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
