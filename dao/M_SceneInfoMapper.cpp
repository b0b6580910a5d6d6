/*
 * Binds the integer members of a scene record to their columns and leaves the conversion to
 * MapperColumns. One list serves both directions, so a column added there is both saved and
 * loaded.
 */
#include "M_SceneInfoMapper.h"

#include "M_SceneInfoDAO.h"
#include "MapperColumns.h"

namespace VantorSpace {

namespace {

using Columns = MapperColumns<M_SceneInfoDAO>;

/// "T_M_SceneInfo_2" in slot order.
constexpr Columns::Column kColumns[] = {
    Columns::integer("MDataObjectId_2", &M_SceneInfoDAO::_dataObjectId),
    Columns::integer("MSceneType_2", &M_SceneInfoDAO::_sceneType),
    Columns::integer("MParentID_2", &M_SceneInfoDAO::_parentID),
    Columns::integer("MParentType_2", &M_SceneInfoDAO::_parentType),
    Columns::integer("MX_2", &M_SceneInfoDAO::_x),
    Columns::integer("MY_2", &M_SceneInfoDAO::_y),
    Columns::integer("MEntityModelID_2", &M_SceneInfoDAO::_entityModelID),
    Columns::integer("MHeight_3", &M_SceneInfoDAO::_height),
    Columns::integer("MWidth_3", &M_SceneInfoDAO::_width),
};

}  // namespace

M_SceneInfoMapper::M_SceneInfoMapper() : subDBMapper()
{
    // doSave copies this name into the row, so it has to be set before the first save.
    _entityInnerName = "T_M_SceneInfo_2";
}

// An object of another DAO class fails like a null one, because save checks the type with a
// dynamic_cast.
int M_SceneInfoMapper::doSave(ITableData& tableData, DAO* pdao)
{
    return Columns::save(kColumns, _entityInnerName, tableData, pdao);
}

// A row without "MX_2", for example, still loads and gives _x = 0.
DAO* M_SceneInfoMapper::doLoad(ITableData& qd)
{
    return Columns::load(kColumns, qd);
}

}  // namespace VantorSpace
