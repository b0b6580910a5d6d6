// Scene information: where a folder or an entity table is placed in the
// scene of an entity model, under which parent and at which position and
// size; one row of "T_M_SceneInfo_2". A placed object and its parent are each
// named by a kind and an ID: kind 1 is a folder, kind 2 an entity table.
#pragma once

#include <list>
#include <map>

#include "M_TLXObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;

/// Kinds of placed objects and parents.
const int SCENE_KIND_FOLDER = 1;
const int SCENE_KIND_TABLE = 2;

/// One placement. Its base _name is not stored. Finders return new objects
/// that the caller owns and frees (T_deletePtrList for lists); they append
/// to the caller's list and return the common library's result unchanged.
class ZUM M_SceneInfoDAO : public M_TLXObjectDAO {
public:
    M_SceneInfoDAO();
    ~M_SceneInfoDAO() override;

    /// A new default record; registered by the host as "M_SceneInfoDAO".
    static DAO* createObject();
    /// A new M_SceneInfoMapper, owned by the caller.
    Mapper* createMapper() override;

    static ResultMsg FindAll(std::list<M_SceneInfoDAO*>& newlist);
    /// The record with key `id` in `pdao`; `pdao` stays as it was when
    /// there is none.
    static ResultMsg FindByID(int id, M_SceneInfoDAO*& pdao);
    /// The records of the scene of entity model `modelID`.
    static ResultMsg FindByEntityModelID(int modelID, std::list<M_SceneInfoDAO*>& newlist);
    /// The records of model `modelID` under the parent of kind `parentType`
    /// and ID `parentID` (an entity table lists its own this way).
    static ResultMsg FindByModelIDAndParentTypeAndParentID(int modelID, int parentType,
                                                          int parentID,
                                                          std::list<M_SceneInfoDAO*>& newlist);
    /// The records under the parent of kind `parentType` and ID `parentID`,
    /// in every model (a folder lists its own this way).
    static ResultMsg FindByParentTypeAndParentID(int parentType, int parentID,
                                                 std::list<M_SceneInfoDAO*>& newlist);

    /// Places the record on the copies of what it placed: the object and
    /// the parent of kind 1 through `folders`, of kind 2 through `tables`
    /// (old key -> key of the copy), -1 when the map has no entry; other
    /// kinds, and kind 2 when `tables` is null (the same table rows), keep
    /// their keys.
    void placeOnCopies(const std::map<int, int>& folders, const std::map<int, int>* tables);

    int _dataObjectId;   ///< "MDataObjectId_2": ID of the placed folder or table
    int _sceneType;      ///< "MSceneType_2": kind of the placed object
    int _parentID;       ///< "MParentID_2": ID of the parent folder or table
    int _parentType;     ///< "MParentType_2": kind of the parent
    int _x;              ///< "MX_2": position
    int _y;              ///< "MY_2": position
    int _entityModelID;  ///< "MEntityModelID_2": the model whose scene it is in
    int _height;         ///< "MHeight_3": size
    int _width;          ///< "MWidth_3": size
};

}  // namespace VantorSpace
