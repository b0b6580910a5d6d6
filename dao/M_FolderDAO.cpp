#include "M_FolderDAO.h"

#include <set>
#include <utility>
#include <vector>

#include "DAOFinderTools.h"
#include "DataManager.h"
#include "DeletionRecords.h"
#include "LogManager.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderMapper.h"
#include "M_NormalColumnDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

TypedFinder<M_FolderDAO> folders()
{
    return TypedFinder<M_FolderDAO>("M_FolderDAO");
}

/// The failure of an operation on a folder whose model row is missing.
const char* const kModelMissing = "错误：找不到所属数据 模型信息";

/// The model row of `folder` in `model`; "错误：找不到所属数据 模型信息" (with
/// the lookup's own message when the lookup failed) when there is none.
ResultMsg findModelOf(const M_FolderDAO& folder, OwnedPtr<M_EntityModelDAO>& model)
{
    const ResultMsg lookup = M_EntityModelDAO::FindByID(folder._t_M_EntityModelID, model.ptr);
    if (model.ptr != nullptr) {
        return lookup;
    }
    ResultMsg missing = failResult(kModelMissing);
    if (lookup.rCode != RUN_SUCCESS) {
        missing.rMsg += lookup.rMsg;
    }
    return missing;
}

/// Operator of the parent test of the root-folder finder.
const char* const FINDER_OP_AT_MOST = " <= ";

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
                return prefixedResult("ERROR:M_FolderDAO::save():M_FolderDAO::FindByID()失败：", rm);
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
    OwnedPtr<M_EntityModelDAO> model;
    const ResultMsg owner = findModelOf(*this, model);
    if (model.ptr == nullptr) {
        return owner;
    }
    const bool dictionaryModel = model.ptr->_type == ENTITY_MODEL_TYPE_DICTIONARY;
    if (_ID < 1) {
        return ResultMsg();
    }

    std::list<M_R_FolderTableDAO*> relations;
    ResultMsg result = M_R_FolderTableDAO::FindByT_M_FolderID(_ID, relations);
    if (result.rCode != RUN_SUCCESS) {
        T_deletePtrList(relations);
        return prefixedResult(
            "ERROR:M_FolderDAO::getM_EntityTableDAOList():M_R_FolderTableDAO::FindByT_M_FolderID()"
            "失败：",
            result);
    }
    for (M_R_FolderTableDAO* relation : relations) {
        M_EntityTableDAO* table = nullptr;
        const ResultMsg lookup = M_EntityTableDAO::FindByID(relation->_t_M_EntityTableID, table);
        if (table == nullptr && lookup.rCode != RUN_SUCCESS) {
            // Whether the table exists is unknown: its relation row stays.
            result = prefixedResult(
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
            return prefixedResult(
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

// ------------------------------------------------------------- operations --

namespace {

const char* const kAddTablePosition = "M_FolderDAO::addM_EntityTableDAO() ";
/// In front of the first failure of a deletion walk that kept the folder.
const char* const kFolderKept = "ERROR:M_FolderDAO::delself():数据模块的内容未能全部删除，数据模块自身保留。";

/// The tables filed in a folder tree and the columns of those tables, read
/// before anything of the tree is removed.
struct TreeContents {
    std::set<int> tables;   ///< keys of the tables filed in the tree
    std::set<int> columns;  ///< keys of their columns
};

ResultMsg readTreeContents(M_FolderDAO& folder, TreeContents& contents)
{
    OwnedList<M_FolderDAO> below;
    ResultMsg rm = folder.getAllSubFolderDAOList(below.items);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    std::vector<int> folderIDs = {folder._ID};
    for (const M_FolderDAO* sub : below.items) {
        folderIDs.push_back(sub->_ID);
    }
    for (int folderID : folderIDs) {
        OwnedList<M_R_FolderTableDAO> links;
        rm = M_R_FolderTableDAO::FindByT_M_FolderID(folderID, links.items);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (const M_R_FolderTableDAO* link : links.items) {
            contents.tables.insert(link->_t_M_EntityTableID);
        }
    }
    for (int tableID : contents.tables) {
        OwnedList<M_NormalColumnDAO> columns;
        rm = M_NormalColumnDAO::FindByT_M_EntityTableID(tableID, columns.items);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (const M_NormalColumnDAO* column : columns.items) {
            contents.columns.insert(column->_ID);
        }
    }
    return ResultMsg();
}

/// Appends to `records` the records of `text` that name no table or column
/// of `tree`, each as it was written.
void appendOutsideTree(std::string& records, const std::string& text, const TreeContents& tree)
{
    for (const DeletionRecord& record : readDeletionRecords(text)) {
        const bool inTree =
            (record.type == RECORD_ENTITY_TABLE && tree.tables.count(record.id) != 0) ||
            (record.type == RECORD_NORMAL_COLUMN && tree.columns.count(record.id) != 0);
        if (!inTree) {
            records += record.piece + "#";
        }
    }
}

/// Marks a folder whose deletion is under way on this thread for as long as
/// the object lives. A folder that is met again lies in a cycle of parent
/// links (one that was written into the file directly: save refuses them).
class DeletionUnderWay {
public:
    explicit DeletionUnderWay(int folderID)
        : _id(folderID), _entered(folderID < 1 || underWay().insert(folderID).second)
    {
    }
    ~DeletionUnderWay()
    {
        if (_entered && _id >= 1) {
            underWay().erase(_id);
        }
    }
    DeletionUnderWay(const DeletionUnderWay&) = delete;
    DeletionUnderWay& operator=(const DeletionUnderWay&) = delete;

    /// False when the folder's deletion was under way already.
    bool entered() const { return _entered; }

private:
    static std::set<int>& underWay()
    {
        thread_local std::set<int> folders;
        return folders;
    }

    int _id;        ///< the folder
    bool _entered;  ///< whether this object marked it
};

ResultMsg cycleMet(int folderID)
{
    return failResult("ERROR:M_FolderDAO::delself():文件夹树中存在循环。folderID = " +
                      StringHelper::int2String(folderID));
}

/// The first failure of a walk that goes on past failures.
void keepFirstFailure(ResultMsg& first, const ResultMsg& step)
{
    if (first.rCode == RUN_SUCCESS && step.rCode != RUN_SUCCESS) {
        first = step;
    }
}

/// Takes the tables filed in `folder` out of its model. With `records`, the
/// records of dependent objects outside the tree read into `tree` are
/// appended to it; without, they are dropped. A table that an earlier
/// removal of the walk already took out (as a relation table) is passed
/// over. Goes on past a failure and returns the first one.
ResultMsg removeTables(M_FolderDAO& folder, std::string* records, const TreeContents* tree)
{
    OwnedPtr<M_EntityModelDAO> model;
    ResultMsg rm = folder.getEntityModelOwner(model.ptr);
    if (model.ptr == nullptr) {
        // A folder whose model row is gone has no table to take out of it.
        return rm;
    }
    OwnedList<M_EntityTableDAO> tables;
    rm = folder.getM_EntityTableDAOList(tables.items);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    ResultMsg first;
    std::set<int> done;
    for (M_EntityTableDAO* table : tables.items) {
        if (!done.insert(table->_ID).second) {
            continue;
        }
        std::string own;
        keepFirstFailure(first, table->delFromEntityModel(model.ptr, own));
        for (const DeletionRecord& record : readDeletionRecords(own)) {
            if (record.type == RECORD_ENTITY_TABLE) {
                done.insert(record.id);
            }
        }
        if (records != nullptr) {
            appendOutsideTree(*records, own, *tree);
        }
    }
    return first;
}

/// Deletes `folder`: its tables out of its model, its sub-folders through
/// their own delself, with `records` also its scene information, then its
/// row. With `records`, the records of dependent objects outside the tree
/// and of the deleted scene information are appended to it. The walk goes
/// on past a failure of a table or a sub-folder, but then the folder's row
/// stays and the first failure comes back. A tree that cannot be read, or
/// a folder met again (a cycle of parent links), deletes nothing.
ResultMsg deleteTree(M_FolderDAO& folder, std::string* records, int commitType)
{
    const DeletionUnderWay underWay(folder._ID);
    if (!underWay.entered()) {
        return cycleMet(folder._ID);
    }
    TreeContents tree;
    if (records != nullptr) {
        const ResultMsg read = readTreeContents(folder, tree);
        if (read.rCode != RUN_SUCCESS) {
            return prefixedResult(kFolderKept, read);
        }
    }
    ResultMsg first = removeTables(folder, records, &tree);
    OwnedList<M_FolderDAO> subs;
    keepFirstFailure(first, folder.getSubFolderDAOList(subs.items));
    for (M_FolderDAO* sub : subs.items) {
        if (records == nullptr) {
            keepFirstFailure(first, sub->delself(commitType));
            continue;
        }
        // What a sub-folder passes on is judged again against this whole
        // tree: an object in a sibling sub-folder lies outside the
        // sub-folder's tree but inside this one.
        std::string passedOn;
        keepFirstFailure(first, sub->delself(passedOn, commitType));
        appendOutsideTree(*records, passedOn, tree);
    }
    if (first.rCode != RUN_SUCCESS) {
        return StringHelper::stringStartWith(first.rMsg, kFolderKept)
                   ? first
                   : prefixedResult(kFolderKept, first);
    }

    if (records != nullptr) {
        OwnedList<M_SceneInfoDAO> scenes;
        const ResultMsg read = folder.getSceneInfoList(scenes.items);
        if (read.rCode != RUN_SUCCESS) {
            return prefixedResult("ERROR:M_FolderDAO::getSceneInfoList()失败:", read);
        }
        std::string sceneRecords;
        const ResultMsg deleted = deleteSceneInfos(scenes.items, sceneRecords);
        if (deleted.rCode != RUN_SUCCESS) {
            return deleted;
        }
        *records += sceneRecords;
    }
    return folder.DAO::delself(commitType);
}

}  // namespace

ResultMsg M_FolderDAO::addM_EntityTableDAO(M_EntityTableDAO* table)
{
    const std::string startText = "[RUN]: M_FolderDAO::addM_EntityTableDAO(): folderName = " + _name;
    runLog().appendMsg(startText);
    const auto refuse = [&](const std::string& position, const ResultMsg& failure) {
        runLog().appendError(position, failure.rMsg);
        runLog().appendMsg(startText);
        return failure;
    };
    if (table == nullptr) {
        return refuse(kAddTablePosition, failResult("错误：待添加数据类指针为NULL,不可用。"));
    }
    if (_ID < 1) {
        return refuse(kAddTablePosition, unsavedObject("M_FolderDAO::addM_EntityTableDAO()", "数据模块"));
    }
    OwnedPtr<M_EntityModelDAO> model;
    const ResultMsg lookup = findModelOf(*this, model);
    if (model.ptr == nullptr) {
        return refuse(kAddTablePosition, lookup);
    }

    if (model.ptr->_type == ENTITY_MODEL_TYPE_DICTIONARY) {
        table->_belongToDictionaryModel = 1;
    }
    if (table->_ID < 1 || table->_addVersion <= 0) {
        table->_addVersion = model.ptr->_version;
        table->_version = model.ptr->_version;
    }
    if (table->_belongToDictionaryModel == 1) {
        table->_name += "_" + StringHelper::int2String(model.ptr->_ID);
    }
    const int keyBefore = table->_ID;
    ResultMsg rm = table->save(0);
    if (rm.rCode != RUN_SUCCESS) {
        return refuse("M_FolderDAO::addM_EntityTableDAO():pEntityTable->save() ",
                      failedStep("错误：保存数据类自身信息pEntityTable->save()失败。", rm));
    }

    bool createdModelLink = false;
    OwnedPtr<M_R_ModelTableDAO> modelLink;
    rm = M_R_ModelTableDAO::FindByModelIDAndTableID(model.ptr->_ID, table->_ID, modelLink.ptr);
    if (modelLink.ptr == nullptr) {
        modelLink.ptr = new M_R_ModelTableDAO();
        modelLink.ptr->_t_M_EntityModelID = model.ptr->_ID;
        modelLink.ptr->_t_M_EntityTableID = table->_ID;
        rm = modelLink.ptr->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            return refuse("M_FolderDAO::addM_EntityTableDAO():M_R_ModelTableDAO->save() ",
                          failResult("错误：保存数据模型与数据类的关联信息失败。"));
        }
        createdModelLink = true;
    }

    OwnedPtr<M_R_FolderTableDAO> folderLink;
    rm = M_R_FolderTableDAO::FindByFolderIDAndTableID(_ID, table->_ID, folderLink.ptr);
    if (folderLink.ptr == nullptr) {
        M_R_FolderTableDAO link;
        link._t_M_EntityTableID = table->_ID;
        link._t_M_FolderID = _ID;
        rm = link.save(0);
        if (rm.rCode != RUN_SUCCESS) {
            rm = failResult("错误：保存数据模块与数据类的关联信息失败。");
            runLog().appendError("M_FolderDAO::addM_EntityTableDAO():M_R_FolderTableDAO->save() ",
                                 rm.rMsg);
            // Leave the table and the model link as they were before the call.
            if (keyBefore < 1 && table->delself(0).rCode == RUN_SUCCESS) {
                table->_ID = keyBefore;
            }
            if (createdModelLink) {
                modelLink.ptr->delself(0);
            }
        }
    }

    VantorNew::getCurrVtrConfigIDM()->initialMetaDataCache();
    runLog().appendMsg(startText + "  tableName = " + table->_name);
    return rm;
}

ResultMsg M_FolderDAO::removeM_EntityTableDAO(M_EntityTableDAO* table)
{
    runLog().appendMsg("RUN:M_FolderDAO::removeM_EntityTableDAO()");
    if (table == nullptr) {
        return failResult("错误：待移除数据类指针为NULL,不可用。");
    }
    if (table->_ID < 1) {
        return ResultMsg();
    }
    if (_ID < 1) {
        return unsavedObject("M_FolderDAO::removeM_EntityTableDAO()", "数据模块");
    }
    {
        OwnedPtr<M_R_FolderTableDAO> link;
        M_R_FolderTableDAO::FindByFolderIDAndTableID(_ID, table->_ID, link.ptr);
        if (link.ptr != nullptr && link.ptr->delself(0).rCode != RUN_SUCCESS) {
            return failResult("错误：删除数据模块与数据类的关联信息失败。");
        }
    }
    OwnedPtr<M_EntityModelDAO> model;
    const ResultMsg lookup = findModelOf(*this, model);
    if (model.ptr == nullptr) {
        return lookup;
    }
    OwnedPtr<M_R_ModelTableDAO> link;
    ResultMsg rm = M_R_ModelTableDAO::FindByModelIDAndTableID(model.ptr->_ID, table->_ID, link.ptr);
    if (link.ptr != nullptr) {
        rm = link.ptr->delself(0);
        if (rm.rCode != RUN_SUCCESS) {
            return failResult("错误：删除数据模型与数据类的关联信息失败。");
        }
    }
    return rm;
}

ResultMsg M_FolderDAO::addM_SubFolderDAO(M_FolderDAO* folder, int commitType)
{
    if (folder == nullptr) {
        return nullArgument("M_FolderDAO::addM_SubFolderDAO()", "子数据模块");
    }
    const int modelBefore = folder->_t_M_EntityModelID;
    const int versionBefore = folder->_addVersion;
    const int parentBefore = folder->_t_M_FolderID;
    folder->_t_M_EntityModelID = _t_M_EntityModelID;
    folder->_addVersion = _addVersion;
    const ResultMsg rm = RelationDataTool(this).add1N(folder, folder->_t_M_FolderID, commitType);
    if (rm.rCode != RUN_SUCCESS) {
        folder->_t_M_EntityModelID = modelBefore;
        folder->_addVersion = versionBefore;
        folder->_t_M_FolderID = parentBefore;
    }
    return rm;
}

ResultMsg M_FolderDAO::removeSubFolderDAO(M_FolderDAO* folder, int commitType)
{
    if (folder == nullptr) {
        return nullArgument("M_FolderDAO::removeSubFolderDAO()", "子数据模块");
    }
    if (_ID < 1) {
        return unsavedObject("M_FolderDAO::removeSubFolderDAO()", "数据模块");
    }
    return RelationDataTool(this).remove1N(folder, folder->_t_M_FolderID, commitType);
}

ResultMsg M_FolderDAO::addSceneInfo(M_SceneInfoDAO* sceneInfo, int commitType)
{
    if (sceneInfo == nullptr) {
        return nullArgument("M_FolderDAO::addSceneInfo()", "场景信息");
    }
    sceneInfo->_parentType = SCENE_KIND_FOLDER;
    return RelationDataTool(this).add1N(sceneInfo, sceneInfo->_parentID, commitType);
}

ResultMsg M_FolderDAO::delself(int commitType)
{
    return deleteTree(*this, nullptr, commitType);
}

ResultMsg M_FolderDAO::delself(std::string& records, int commitType)
{
    return deleteTree(*this, &records, commitType);
}

}  // namespace VantorSpace
