/*
 * Translates projects to rows of "T_M_Project" and back, with kColumns as the one list of name and
 * member pairs that both doSave and doLoad use.
 */
#include "M_ProjectMapper.h"

#include "M_ProjectDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_ProjectDAO>;

/// "T_M_Project" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::text("Author", &M_ProjectDAO::_author),
    Columns::text("CreateTime", &M_ProjectDAO::_createTime),
    Columns::integer("Focus", &M_ProjectDAO::_focus),
    Columns::text("Name", &M_ProjectDAO::_name),
    Columns::text("OpenTime", &M_ProjectDAO::_openTime),
    Columns::integer("Type", &M_ProjectDAO::_type),
    Columns::text("UID", &M_ProjectDAO::_uID),
    Columns::text("UpdateTime", &M_ProjectDAO::_updateTime),
};

}  // namespace

M_ProjectMapper::M_ProjectMapper() : subDBMapper()
{
    // M_ObjectDAO.cpp also reads this name, from a temporary mapper, when it stamps an update
    // time, so a change here redirects that write too.
    _entityInnerName = "T_M_Project";
}

int M_ProjectMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_ProjectMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
