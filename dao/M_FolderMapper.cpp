/*
 * Moves a folder between its object and its "T_M_Folder" row, with one column table driving both
 * directions, so a column added to that table is both written and read.
 */
#include "M_FolderMapper.h"

#include "M_FolderDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_FolderDAO>;

/// "T_M_Folder" in slot order (column names in ASCII order).
constexpr Columns::Column kColumns[] = {
    Columns::integer("AddVersion", &M_FolderDAO::_addVersion),
    Columns::text("Description", &M_FolderDAO::_description),
    Columns::text("DisplayName", &M_FolderDAO::_displayName),
    Columns::integer("FolderType", &M_FolderDAO::_folderType),
    Columns::integer("IsGenerateDAO", &M_FolderDAO::_isGenerateDAO),
    Columns::text("Name", &M_FolderDAO::_name),
    Columns::integer("T_M_EntityModelID", &M_FolderDAO::_t_M_EntityModelID),
    Columns::integer("T_M_FolderID", &M_FolderDAO::_t_M_FolderID),
};

}  // namespace

M_FolderMapper::M_FolderMapper() : subDBMapper()
{
    _entityInnerName = "T_M_Folder";
}

int M_FolderMapper::doSave(ITableData& tableData, DAO* pdao)
{
    // Takes the slots from the order of kColumns, so a new entry belongs at its sorted place, not
    // simply at the end.
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

DAO* M_FolderMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
