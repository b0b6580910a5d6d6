#include "M_FolderDAO.h"

#include <set>
#include <utility>
#include <vector>

#include "DAOFinderTools.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderMapper.h"
#include "M_R_FolderTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "StringHelper.h"

namespace VantorSpace {

namespace {

TypedFinder<M_FolderDAO> folders()
{
    return TypedFinder<M_FolderDAO>("M_FolderDAO");
}

/// Operator of the parent test of the root-folder finder.
const char* const FINDER_OP_AT_MOST = " <= ";

/// `rm` with `prefix` in front of its message, its code unchanged.
ResultMsg prefixed(const std::string& prefix, ResultMsg rm)
{
    rm.rMsg = prefix + rm.rMsg;
    return rm;
}

/// Checks the parent chain that a folder `selfID` (below 1 while unsaved)
/// would get under `parentID`: walking up must end at a root or at a parent
/// that no longer exists, without meeting the folder itself or any folder
/// twice.
ResultMsg checkParentChain(int selfID, int parentID)
{
    std::set<int> seen;
    for (int current = parentID; current > 0;) {
        if (current == selfID) {
            return failResult(
                "ERROR:M_FolderDAO::save():文件夹不能成为自身的上级文件夹。folderID = " +
                StringHelper::int2String(selfID) +
                "，上级文件夹ID = " + StringHelper::int2String(parentID));
        }
        if (!seen.insert(current).second) {
            return failResult("ERROR:M_FolderDAO::save():上级文件夹链中存在循环。folderID = " +
                              StringHelper::int2String(current));
        }
        M_FolderDAO* parent = nullptr;
        const ResultMsg rm = M_FolderDAO::FindByID(current, parent);
        if (parent == nullptr) {
            if (rm.rCode != RUN_SUCCESS) {
                return prefixed("ERROR:M_FolderDAO::save():M_FolderDAO::FindByID()失败：", rm);
            }
            break;
        }
        current = parent->_t_M_FolderID;
        delete parent;
    }
    return ResultMsg();
}

}  // namespace

M_FolderDAO::M_FolderDAO()
    : M_ObjectDAO(), _addVersion(0), _description(""), _displayName(""), _folderType(0),
      _isGenerateDAO(0), _t_M_EntityModelID(0), _t_M_FolderID(0)
{
    _name = "";
}

M_FolderDAO::~M_FolderDAO() {}

DAO* M_FolderDAO::createObject()
{
    return new M_FolderDAO();
}

Mapper* M_FolderDAO::createMapper()
{
    return new M_FolderMapper();
}

ResultMsg M_FolderDAO::save(int commitType)
{
    const ResultMsg chain = checkParentChain(_ID, _t_M_FolderID);
    if (chain.rCode != RUN_SUCCESS) {
        return chain;
    }
    return M_ObjectDAO::save(commitType);
}

// ---------------------------------------------------------------- finders --

ResultMsg M_FolderDAO::FindAll(std::list<M_FolderDAO*>& newlist)
{
    return folders().all(newlist);
}

ResultMsg M_FolderDAO::FindByID(int id, M_FolderDAO*& pdao)
{
    return folders().byID(id, pdao);
}

ResultMsg M_FolderDAO::FindByEntityModelID(int modelID, std::list<M_FolderDAO*>& newlist)
{
    return folders().byAll({"_t_M_EntityModelID"}, {FINDER_OP_AND}, {finderInt(modelID)},
                           newlist);
}

ResultMsg M_FolderDAO::FindByEntityModelIDAndFolderType(int modelID, int folderType,
                                                        std::list<M_FolderDAO*>& newlist)
{
    return folders().byAll({"_t_M_EntityModelID", "_folderType"}, {FINDER_OP_AND, FINDER_OP_AND},
                           {finderInt(modelID), finderInt(folderType)}, newlist);
}

ResultMsg M_FolderDAO::FindByParentFolderID(int parentID, std::list<M_FolderDAO*>& newlist)
{
    return folders().byAll({"_t_M_FolderID"}, {FINDER_OP_AND}, {finderInt(parentID)}, newlist);
}

ResultMsg M_FolderDAO::FindRootFolderByEntityModelID(int modelID,
                                                     std::list<M_FolderDAO*>& newlist)
{
    return folders().byAll({"_t_M_EntityModelID", "_t_M_FolderID"},
                           {FINDER_OP_AND, FINDER_OP_AT_MOST}, {finderInt(modelID), "0"},
                           newlist);
}

// ------------------------------------------------------------- navigation --

ResultMsg M_FolderDAO::getEntityModelOwner(M_EntityModelDAO*& model)
{
    return M_EntityModelDAO::FindByID(_t_M_EntityModelID, model);
}

ResultMsg M_FolderDAO::getParentFolder(M_FolderDAO*& parent)
{
    return FindByID(_t_M_FolderID, parent);
}

ResultMsg M_FolderDAO::getSubFolderDAOList(std::list<M_FolderDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    return FindByParentFolderID(_ID, newlist);
}

ResultMsg M_FolderDAO::getSceneInfoList(std::list<M_SceneInfoDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    return M_SceneInfoDAO::FindByParentTypeAndParentID(SCENE_KIND_FOLDER, _ID, newlist);
}

ResultMsg M_FolderDAO::getM_EntityTableDAOList(std::list<M_EntityTableDAO*>& newlist)
{
    M_EntityModelDAO* model = nullptr;
    const ResultMsg owner = M_EntityModelDAO::FindByID(_t_M_EntityModelID, model);
    if (model == nullptr) {
        ResultMsg missing = failResult("错误：找不到所属数据 模型信息");
        if (owner.rCode != RUN_SUCCESS) {
            missing.rMsg += owner.rMsg;
        }
        return missing;
    }
    const bool dictionaryModel = model->_type == ENTITY_MODEL_TYPE_DICTIONARY;
    delete model;
    if (_ID < 1) {
        return ResultMsg();
    }

    std::list<M_R_FolderTableDAO*> relations;
    ResultMsg result = M_R_FolderTableDAO::FindByT_M_FolderID(_ID, relations);
    if (result.rCode != RUN_SUCCESS) {
        T_deletePtrList(relations);
        return prefixed(
            "ERROR:M_FolderDAO::getM_EntityTableDAOList():M_R_FolderTableDAO::FindByT_M_FolderID()"
            "失败：",
            result);
    }
    for (M_R_FolderTableDAO* relation : relations) {
        M_EntityTableDAO* table = nullptr;
        const ResultMsg lookup = M_EntityTableDAO::FindByID(relation->_t_M_EntityTableID, table);
        if (table == nullptr && lookup.rCode != RUN_SUCCESS) {
            // Whether the table exists is unknown: its relation row stays.
            result = prefixed(
                "ERROR:M_FolderDAO::getM_EntityTableDAOList():M_EntityTableDAO::FindByID()失败：",
                lookup);
            break;
        }
        if (table == nullptr) {
            relation->delself(0);  // a relation that leads nowhere
            continue;
        }
        if (dictionaryModel) {
            table->_belongToDictionaryModel = 1;
        }
        newlist.push_back(table);
    }
    T_deletePtrList(relations);
    return result;
}

ResultMsg M_FolderDAO::getAllSubFolderDAOList(std::list<M_FolderDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    // Every folder met so far; meeting one again means the tree has a cycle.
    std::set<int> seen = {_ID};
    // The sub-folder IDs of each folder on the way down, with the position
    // of the next one whose own sub-folders are still to be read.
    std::vector<std::pair<std::vector<int>, size_t>> pending;
    ResultMsg result;
    for (int parentID = _ID;;) {
        std::list<M_FolderDAO*> subs;
        result = FindByParentFolderID(parentID, subs);
        if (result.rCode != RUN_SUCCESS) {
            T_deletePtrList(subs);
            return prefixed(
                "ERROR:M_FolderDAO::getAllSubFolderDAOList():M_FolderDAO::FindByParentFolderID()"
                "失败：",
                result);
        }
        std::vector<int> subIDs;
        for (M_FolderDAO*& sub : subs) {
            if (!seen.insert(sub->_ID).second) {
                const int again = sub->_ID;
                T_deletePtrList(subs);
                return failResult(
                    "ERROR:M_FolderDAO::getAllSubFolderDAOList():文件夹树中存在循环。folderID = " +
                    StringHelper::int2String(again));
            }
            subIDs.push_back(sub->_ID);
            newlist.push_back(sub);
            sub = nullptr;  // handed over to the caller
        }
        pending.emplace_back(std::move(subIDs), 0);

        while (!pending.empty() && pending.back().second >= pending.back().first.size()) {
            pending.pop_back();
        }
        if (pending.empty()) {
            break;
        }
        parentID = pending.back().first[pending.back().second++];
    }
    return result;
}

bool M_FolderDAO::isHaveEntityTable(int tableID)
{
    if (_ID < 1) {
        return false;
    }
    std::list<M_R_FolderTableDAO*> relations;
    M_R_FolderTableDAO::FindByT_M_EntityTableID(tableID, relations);
    std::list<M_FolderDAO*> below;
    if (!relations.empty()) {
        getAllSubFolderDAOList(below);  // a failed walk only leaves fewer folders
    }

    std::set<int> tree = {_ID};
    for (const M_FolderDAO* folder : below) {
        tree.insert(folder->_ID);
    }
    bool found = false;
    for (const M_R_FolderTableDAO* relation : relations) {
        if (tree.count(relation->_t_M_FolderID) != 0) {
            found = true;
            break;
        }
    }
    T_deletePtrList(relations);
    T_deletePtrList(below);
    return found;
}

}  // namespace VantorSpace
