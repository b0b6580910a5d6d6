#include "M_EntityTableDAO.h"

#include <set>
#include <vector>

#include "DAOFinderTools.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableMapper.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "StringHelper.h"

namespace VantorSpace {

namespace {

TypedFinder<M_EntityTableDAO> tables()
{
    return TypedFinder<M_EntityTableDAO>("M_EntityTableDAO");
}

const char* const kNullModel = "ERROR:所属数据模型, 指针不能为NULL。";
const char* const kUnsavedModel = "ERROR:所属数据模型,  _ID不能小于等于0。";
const char* const kNullModelForColumns = "所属数据模型指针，不能为NULL。";

/// The keys of `columns`.
std::set<int> columnIDs(const std::list<M_NormalColumnDAO*>& columns)
{
    std::set<int> ids;
    for (const M_NormalColumnDAO* column : columns) {
        ids.insert(column->_ID);
    }
    return ids;
}

/// Whether a parameter list ("12,=,and#15,like") has at least one condition
/// and every condition names one of the columns `known` in its first field.
bool conditionsKnown(const std::string& paraList, const std::set<int>& known)
{
    const std::vector<std::string> conditions = StringHelper::splitString(paraList, "#");
    if (conditions.empty()) {
        return false;
    }
    for (const std::string& condition : conditions) {
        const std::vector<std::string> fields = StringHelper::splitString(condition, ",");
        if (fields.empty() || known.count(StringHelper::string2int(fields.front())) == 0) {
            return false;
        }
    }
    return true;
}

/// Whether every piece of a sort list ("3,8") names one of the columns
/// `known`; an empty list names none and passes.
bool sortColumnsKnown(const std::string& sortList, const std::set<int>& known)
{
    for (const std::string& piece : StringHelper::splitString(sortList, ",")) {
        if (known.count(StringHelper::string2int(piece)) == 0) {
            return false;
        }
    }
    return true;
}

bool usable(const M_FindByInterfaceDAO& face, const std::set<int>& known)
{
    return conditionsKnown(face._paraList, known) &&
           sortColumnsKnown(face._sortAttributeList, known);
}

bool usable(const M_DelByInterfaceDAO& face, const std::set<int>& known)
{
    return conditionsKnown(face._paraList, known);
}

/// The interfaces of `table` (read with `find`, named `findName` in a
/// failure) together with those already in `list`, kept only when usable in
/// the version of `model`. A failed read leaves `list` as it was.
template <class Face>
ResultMsg usableInterfaces(M_EntityTableDAO& table, M_EntityModelDAO* model,
                           ResultMsg (*find)(int, std::list<Face*>&), const char* findName,
                           std::list<Face*>& list)
{
    if (model == nullptr) {
        return failResult(kNullModelForColumns);
    }
    if (table._ID < 1) {
        return ResultMsg();
    }
    std::list<Face*> found;
    const ResultMsg read = find(table._ID, found);
    if (read.rCode != RUN_SUCCESS) {
        T_deletePtrList(found);
        return failResult(std::string("ERROR:") + findName + "失败：" + read.rMsg);
    }
    std::list<M_NormalColumnDAO*> columns;
    const ResultMsg result = table.getNormalColumnDAOList(model, columns);
    const std::set<int> known = columnIDs(columns);
    T_deletePtrList(columns);
    if (result.rCode != RUN_SUCCESS) {
        T_deletePtrList(found);
        return result;
    }

    list.splice(list.end(), found);
    std::list<Face*> kept;
    for (Face* face : list) {
        if (face != nullptr && usable(*face, known)) {
            kept.push_back(face);
        } else {
            delete face;
        }
    }
    list.swap(kept);
    return result;
}

}  // namespace

M_EntityTableDAO::M_EntityTableDAO()
    : M_ObjectDAO(), _addVersion(0), _countType(0), _delVersion(TABLE_DEL_VERSION_NONE),
      _description(""), _displayName(""), _innerName(""), _isDeleted(0), _type(0), _version(0),
      _whiteBoxType(TABLE_WHITE_BOX_ALL), _belongToDictionaryModel(0)
{
    _name = "";
}

M_EntityTableDAO::~M_EntityTableDAO() {}

DAO* M_EntityTableDAO::createObject()
{
    return new M_EntityTableDAO();
}

Mapper* M_EntityTableDAO::createMapper()
{
    return new M_EntityTableMapper();
}

// ---------------------------------------------------------------- finders --

ResultMsg M_EntityTableDAO::FindAll(std::list<M_EntityTableDAO*>& newlist)
{
    return tables().all(newlist);
}

ResultMsg M_EntityTableDAO::FindByID(int id, M_EntityTableDAO*& pnewdao)
{
    M_EntityTableDAO* found = nullptr;
    ResultMsg result = tables().byID(id, found);
    if (found == nullptr) {
        return result;
    }
    pnewdao = found;
    M_EntityModelDAO* owner = nullptr;
    result = found->getMaxVersionEntityModelOwner(owner);
    if (owner != nullptr) {
        found->_belongToDictionaryModel = owner->_type == ENTITY_MODEL_TYPE_DICTIONARY ? 1 : 0;
        delete owner;
    }
    return result;
}

// ------------------------------------------------------------- navigation --

ResultMsg M_EntityTableDAO::getEntityModelOwners(std::list<M_EntityModelDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_R_ModelTableDAO*> relations;
    ResultMsg result = M_R_ModelTableDAO::FindByT_M_EntityTableID(_ID, relations);
    for (const M_R_ModelTableDAO* relation : relations) {
        M_EntityModelDAO* model = nullptr;
        result = M_EntityModelDAO::FindByID(relation->_t_M_EntityModelID, model);
        if (model != nullptr) {
            newlist.push_back(model);
        }
    }
    T_deletePtrList(relations);
    return result;
}

ResultMsg M_EntityTableDAO::getMaxVersionEntityModelOwner(M_EntityModelDAO*& model)
{
    std::list<M_EntityModelDAO*> owners;
    getEntityModelOwners(owners);
    M_EntityModelDAO* chosen = nullptr;
    int bestVersion = 0;  // a model of version 0 or below is never taken
    for (M_EntityModelDAO* owner : owners) {
        if (owner->_version > bestVersion) {
            delete chosen;
            chosen = owner;
            bestVersion = owner->_version;
        } else {
            delete owner;
        }
    }
    model = chosen;
    return ResultMsg();
}

ResultMsg M_EntityTableDAO::getFolderOwner(M_EntityModelDAO* model,
                                           std::list<M_FolderDAO*>& newlist)
{
    if (model == nullptr) {
        return failResult(kNullModel);
    }
    if (model->_ID < 1) {
        return failResult(kUnsavedModel);
    }
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_FolderDAO*> modelFolders;
    ResultMsg result = M_FolderDAO::FindByEntityModelID(model->_ID, modelFolders);
    if (result.rCode != RUN_SUCCESS) {
        T_deletePtrList(modelFolders);
        return result;
    }
    std::list<M_R_FolderTableDAO*> relations;
    result = M_R_FolderTableDAO::FindByT_M_EntityTableID(_ID, relations);

    std::set<int> filedIn;
    for (const M_R_FolderTableDAO* relation : relations) {
        filedIn.insert(relation->_t_M_FolderID);
    }
    T_deletePtrList(relations);
    for (M_FolderDAO*& folder : modelFolders) {
        if (filedIn.count(folder->_ID) != 0) {
            newlist.push_back(folder);
            folder = nullptr;
        }
    }
    T_deletePtrList(modelFolders);
    return result;
}

ResultMsg M_EntityTableDAO::getNormalColumnDAOList(M_EntityModelDAO* model,
                                                   std::list<M_NormalColumnDAO*>& newlist)
{
    if (model == nullptr) {
        return failResult(kNullModelForColumns);
    }
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_NormalColumnDAO*> columns;
    const ResultMsg result = M_NormalColumnDAO::FindByT_M_EntityTableID(_ID, columns);
    for (M_NormalColumnDAO*& column : columns) {
        if (isInVersionWindow(column->_addVersion, column->_delVersion, model->_version)) {
            newlist.push_back(column);
            column = nullptr;
        }
    }
    T_deletePtrList(columns);
    return result;
}

ResultMsg M_EntityTableDAO::getFindByInterfaceDAOList(M_EntityModelDAO* model,
                                                      std::list<M_FindByInterfaceDAO*>& newlist)
{
    return usableInterfaces<M_FindByInterfaceDAO>(
        *this, model, &M_FindByInterfaceDAO::FindByT_M_EntityTableID,
        "M_FindByInterfaceDAO::FindByT_M_EntityTableID()", newlist);
}

ResultMsg M_EntityTableDAO::getDelByInterfaceDAOList(M_EntityModelDAO* model,
                                                     std::list<M_DelByInterfaceDAO*>& newlist)
{
    return usableInterfaces<M_DelByInterfaceDAO>(
        *this, model, &M_DelByInterfaceDAO::FindByT_M_EntityTableID,
        "M_DelByInterfaceDAO::FindByT_M_EntityTableID()", newlist);
}

ResultMsg M_EntityTableDAO::getSceneInfoList(M_EntityModelDAO* model,
                                             std::list<M_SceneInfoDAO*>& newlist)
{
    if (model == nullptr) {
        return failResult(kNullModel);
    }
    if (_ID < 1) {
        return ResultMsg();
    }
    return M_SceneInfoDAO::FindByModelIDAndParentTypeAndParentID(model->_ID, SCENE_KIND_TABLE,
                                                                 _ID, newlist);
}

bool M_EntityTableDAO::isBelongToDictionaryModel()
{
    return _belongToDictionaryModel == 1;
}

}  // namespace VantorSpace
