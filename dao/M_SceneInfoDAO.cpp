/*
 * Builds, finds and re-keys scene placements. Every finder starts from a fresh TypedFinder that
 * carries the class name, and the library creates the result objects through the createObject
 * registered under that name, so registration must come before the first find. Conditions name
 * members such as _parentType, not table columns. Re-keying changes an object in memory only;
 * storing it is a separate step for the caller.
 */
#include "M_SceneInfoDAO.h"

#include <string>
#include <vector>

#include "DAOFinderTools.h"
#include "M_SceneInfoMapper.h"

namespace VantorSpace {

namespace {

/// Operator of each condition of the two multi-attribute finders.
const char* const SCENE_OP_AND = "= ";

// The text must equal the key used in _DAOTypeObjectMap letter for letter.
TypedFinder<M_SceneInfoDAO> scenes()
{
    return TypedFinder<M_SceneInfoDAO>("M_SceneInfoDAO");
}

}  // namespace

M_SceneInfoDAO::M_SceneInfoDAO()
    : M_TLXObjectDAO(), _dataObjectId(0), _sceneType(0), _parentID(0), _parentType(0), _x(0),
      _y(0), _entityModelID(0), _height(0), _width(0)
{
}

M_SceneInfoDAO::~M_SceneInfoDAO() {}

DAO* M_SceneInfoDAO::createObject()
{
    return new M_SceneInfoDAO();
}

Mapper* M_SceneInfoDAO::createMapper()
{
    return new M_SceneInfoMapper();
}

ResultMsg M_SceneInfoDAO::FindAll(std::list<M_SceneInfoDAO*>& newlist)
{
    return scenes().all(newlist);
}

ResultMsg M_SceneInfoDAO::FindByID(int id, M_SceneInfoDAO*& pdao)
{
    return scenes().byID(id, pdao);
}

ResultMsg M_SceneInfoDAO::FindByEntityModelID(int modelID, std::list<M_SceneInfoDAO*>& newlist)
{
    return scenes().byInt("_entityModelID", modelID, newlist);
}

// The three lists run in parallel: name, operator and value at the same position form one
// condition, so add or reorder entries in all of them together.
ResultMsg M_SceneInfoDAO::FindByModelIDAndParentTypeAndParentID(
    int modelID, int parentType, int parentID, std::list<M_SceneInfoDAO*>& newlist)
{
    return scenes().byAll({"_entityModelID", "_parentType", "_parentID"},
                          {SCENE_OP_AND, SCENE_OP_AND, SCENE_OP_AND},
                          {finderInt(modelID), finderInt(parentType), finderInt(parentID)},
                          newlist);
}

ResultMsg M_SceneInfoDAO::FindByParentTypeAndParentID(int parentType, int parentID,
                                                      std::list<M_SceneInfoDAO*>& newlist)
{
    return scenes().byAll({"_parentType", "_parentID"}, {SCENE_OP_AND, SCENE_OP_AND},
                          {finderInt(parentType), finderInt(parentID)}, newlist);
}

namespace {

// With folders {3 -> 12}, kind 1 turns ID 3 into 12 and ID 4 into -1; kind 2 with null tables
// keeps ID 7 as 7.
int copyKey(int kind, int id, const std::map<int, int>& folders, const std::map<int, int>* tables)
{
    const std::map<int, int>* map =
        kind == SCENE_KIND_FOLDER ? &folders : kind == SCENE_KIND_TABLE ? tables : nullptr;
    if (map == nullptr) {
        return id;
    }
    auto it = map->find(id);
    return it == map->end() ? -1 : it->second;
}

}  // namespace

void M_SceneInfoDAO::placeOnCopies(const std::map<int, int>& folders,
                                   const std::map<int, int>* tables)
{
    // Each key is looked up by its own kind, so a table under a folder uses both maps. Call this
    // once per record: a second call would look up the new keys as if they were old ones.
    // _entityModelID is left for the caller to set.
    _dataObjectId = copyKey(_sceneType, _dataObjectId, folders, tables);
    _parentID = copyKey(_parentType, _parentID, folders, tables);
}

}  // namespace VantorSpace
