/*
 * Translates column objects to rows of "T_M_NormalColumn" and back by one table, kColumns, which
 * pairs a database column name with the member that holds its value. doSave and doLoad both hand
 * this table to MapperColumns, so writing and reading use the same pairs in the same order. A
 * stored name need not resemble its member: _isPk is kept under "MIsPk_2". A member without an
 * entry in the table takes no part in either direction.
 */
#include "M_NormalColumnMapper.h"

#include "M_NormalColumnDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_NormalColumnDAO>;

/// "T_M_NormalColumn" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::integer("AddVersion", &M_NormalColumnDAO::_addVersion),
    Columns::integer("DataType", &M_NormalColumnDAO::_dataType),
    Columns::text("DefaultValue", &M_NormalColumnDAO::_defaultValue),
    Columns::integer("DelVersion", &M_NormalColumnDAO::_delVersion),
    Columns::text("Description", &M_NormalColumnDAO::_description),
    Columns::text("DisplayName", &M_NormalColumnDAO::_displayName),
    Columns::integer("FkTableID", &M_NormalColumnDAO::_fkTableID),
    Columns::integer("FkType", &M_NormalColumnDAO::_fkType),
    Columns::text("InnerName", &M_NormalColumnDAO::_innerName),
    Columns::integer("InterfaceAttrType", &M_NormalColumnDAO::_interfaceAttrType),
    Columns::integer("IsAutoIncrement", &M_NormalColumnDAO::_isAutoIncrement),
    Columns::integer("IsDeleted", &M_NormalColumnDAO::_isDeleted),
    Columns::integer("IsFindKey", &M_NormalColumnDAO::_isFindKey),
    Columns::integer("IsIndex", &M_NormalColumnDAO::_isIndex),
    Columns::integer("IsOnly", &M_NormalColumnDAO::_isOnly),
    Columns::integer("MIsPk_2", &M_NormalColumnDAO::_isPk),
    Columns::integer("MaxLength", &M_NormalColumnDAO::_maxLength),
    Columns::integer("MinLength", &M_NormalColumnDAO::_minLength),
    Columns::text("Name", &M_NormalColumnDAO::_name),
    Columns::integer("NumLength", &M_NormalColumnDAO::_numLength),
    Columns::integer("NumPresision", &M_NormalColumnDAO::_numPresision),
    Columns::integer("T_M_EntityTableID", &M_NormalColumnDAO::_t_M_EntityTableID),
    Columns::integer("T_M_EntityViewID", &M_NormalColumnDAO::_t_M_EntityViewID),
    Columns::integer("Version", &M_NormalColumnDAO::_version),
};

}  // namespace

M_NormalColumnMapper::M_NormalColumnMapper() : subDBMapper()
{
    // doSave passes this name on to Columns::save, so it has to be set before the first store; the
    // constructor sees to that.
    _entityInnerName = "T_M_NormalColumn";
}

int M_NormalColumnMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_NormalColumnMapper::doLoad(ITableData& qd)
{
    // No table name is needed here: the row has already been read, and kColumns alone tells which
    // value goes to which member.
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
