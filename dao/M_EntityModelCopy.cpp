// Copies of a model version: a deep copy into a new model of the same
// project, and the upgrade that locks a version and opens the next one with
// the same tables.

#include <vector>

#include "DAOFinderTools.h"
#include "DataManager.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "RowText.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

/// `rm` with `text` in front of its message; a failure whatever the callee's
/// code (RUN_FAIL when it gave none).
ResultMsg stepFailure(const std::string& text, ResultMsg rm)
{
    rm.rMsg = text + rm.rMsg;
    if (rm.rCode == RUN_SUCCESS) {
        rm.rCode = RUN_FAIL;
    }
    return rm;
}

int mapped(const std::map<int, int>& map, int id, int fallback)
{
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}

/// The failure texts of the table steps, which differ between the root
/// level of a copy and the folder walk below it.
struct TableTexts {
    const char* filing;
    const char* column;
};

const TableTexts kRootTables = {"ERROR：在新数据模型中增加子数据类失败。",
                                "ERROR：在新数据模型中增加属性失败。"};
const TableTexts kWalkTables = {"ERROR：在新数据模型中递归增加子数据类失败。",
                                "ERROR：在新数据模型中递归增加属性失败。"};

/// The base data of `source` (a table of the source model) into its copy
/// `copy`. The rows are read under the source's columns and written under
/// their copies (`copies`: source column key -> its copy); a column that
/// has no copy in this version leaves its values behind.
ResultMsg copyBaseData(M_EntityTableDAO& source, M_EntityTableDAO& copy,
                       const std::map<int, M_NormalColumnDAO*>& copies)
{
    OwnedList<M_NormalColumnDAO> columns;
    std::list<std::string> rows;
    ResultMsg rm = source.exportData(columns.items, rows);
    if (rm.rCode != RUN_SUCCESS) {
        return stepFailure("ERROR：导出数据字典基础数据失败。tableName = " + source._name, rm);
    }
    if (columns.items.empty() || rows.empty()) {
        return ResultMsg();  // no rows: the copy's table, made by its columns, stays empty
    }
    std::list<M_NormalColumnDAO*> targets;
    std::vector<size_t> kept;
    size_t position = 0;
    for (const M_NormalColumnDAO* column : columns.items) {
        auto it = copies.find(column->_ID);
        if (it != copies.end()) {
            targets.push_back(it->second);
            kept.push_back(position);
        }
        ++position;
    }
    std::list<std::string> keptRows;
    if (kept.size() == columns.items.size()) {
        keptRows = rows;
    } else if (!kept.empty()) {
        for (const std::string& row : rows) {
            std::vector<std::string> values;
            rm = readRowText(row, values);
            if (rm.rCode != RUN_SUCCESS) {
                return stepFailure("ERROR：导出数据字典基础数据失败。tableName = " + source._name, rm);
            }
            std::vector<std::string> out;
            for (size_t i : kept) {
                out.push_back(i < values.size() ? values[i] : "");
            }
            keptRows.push_back(writeRowText(out));
        }
    }
    if (targets.empty()) {
        return ResultMsg();
    }
    rm = copy.importData(targets, keptRows);
    if (rm.rCode != RUN_SUCCESS) {
        return stepFailure("ERROR：导入数据字典基础数据失败。tableName = " + copy._name, rm);
    }
    return rm;
}

/// Writes the interfaces of `source` for the model version `sourceModel` as
/// interfaces of `copy`, their column keys rewritten in one pass.
template <class Face>
ResultMsg copyInterfaces(std::list<Face*>& faces, M_EntityTableDAO& copy,
                         const std::map<int, int>& columnMap, const std::string& text,
                         const std::string& kind,
                         ResultMsg (M_EntityTableDAO::*add)(Face*, int))
{
    ResultMsg rm;
    for (Face* face : faces) {
        face->rewriteColumnIDs(columnMap);
        face->_ID = -1;
        rm = (copy.*add)(face, 0);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure(text + copy._name + " " + kind + " name = " + face->_name, rm);
        }
    }
    return rm;
}

/// The table steps of a copy: `table` (loaded from the source folder) is
/// filed in `folderCopy` as a new table with its columns of the source
/// version, base data in a data-dictionary model, and interfaces. A table
/// copied before (filed in another folder too) is filed once more instead.
ResultMsg copyTable(M_EntityTableDAO& table, M_FolderDAO& folderCopy, M_EntityModelDAO& source,
                    M_EntityModelDAO& target, std::map<int, int>& columnMap,
                    std::map<int, int>& tableMap, std::list<M_NormalColumnDAO*>& allColumns,
                    const TableTexts& texts)
{
    auto done = tableMap.find(table._ID);
    if (done != tableMap.end()) {
        OwnedPtr<M_EntityTableDAO> copied;
        ResultMsg rm = M_EntityTableDAO::FindByID(done->second, copied.ptr);
        if (copied.ptr == nullptr) {
            return stepFailure(texts.filing, rm.rCode != RUN_SUCCESS ? rm : failResult("tableName = " + table._name));
        }
        rm = folderCopy.addM_EntityTableDAO(copied.ptr);
        return rm.rCode != RUN_SUCCESS ? stepFailure(texts.filing, rm) : rm;
    }

    M_EntityTableDAO sourceTable(table);  // keeps the source key
    OwnedList<M_NormalColumnDAO> columns;
    ResultMsg rm = sourceTable.getNormalColumnDAOList(&source, columns.items);
    if (rm.rCode != RUN_SUCCESS) {
        return stepFailure(texts.column, rm);
    }
    table._ID = -1;
    rm = folderCopy.addM_EntityTableDAO(&table);
    if (rm.rCode != RUN_SUCCESS) {
        return stepFailure(texts.filing, rm);
    }
    tableMap[sourceTable._ID] = table._ID;

    std::map<int, M_NormalColumnDAO*> copies;
    for (M_NormalColumnDAO*& column : columns.items) {
        const int oldID = column->_ID;
        column->_ID = -1;
        rm = table.addNormalColumnDAO(&target, column, 0);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure(texts.column, rm);
        }
        allColumns.push_back(column);
        columnMap[oldID] = column->_ID;
        copies[oldID] = column;
        column = nullptr;  // owned by allColumns now
    }

    if (target._type == ENTITY_MODEL_TYPE_DICTIONARY) {
        rm = copyBaseData(sourceTable, table, copies);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
    }

    OwnedList<M_FindByInterfaceDAO> finders;
    sourceTable.getFindByInterfaceDAOList(&source, finders.items);
    rm = copyInterfaces(finders.items, table, columnMap, "ERROR：导入FindBy接口信息失败。tableName = ",
                        "findBy", &M_EntityTableDAO::addFindByInterfaceDAO);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    OwnedList<M_DelByInterfaceDAO> deleters;
    sourceTable.getDelByInterfaceDAOList(&source, deleters.items);
    return copyInterfaces(deleters.items, table, columnMap, "ERROR：导入DelBy接口信息失败。tableName = ",
                          "delBy", &M_EntityTableDAO::addDelByInterfaceDAO);
}

/// The model of folder row `folderID`, or null.
ResultMsg modelOfFolder(int folderID, OwnedPtr<M_EntityModelDAO>& model)
{
    OwnedPtr<M_FolderDAO> folder;
    ResultMsg rm = M_FolderDAO::FindByID(folderID, folder.ptr);
    if (folder.ptr == nullptr) {
        return rm;
    }
    return folder.ptr->getEntityModelOwner(model.ptr);
}

/// Deletes every root folder of the stored model `model` with what it
/// holds (the temporary folder that storing it made).
ResultMsg dropRootFolders(M_EntityModelDAO& model)
{
    OwnedList<M_FolderDAO> roots;
    ResultMsg rm = model.getRootM_FolderDAOList(roots.items);
    for (auto it = roots.items.begin(); rm.rCode == RUN_SUCCESS && it != roots.items.end(); ++it) {
        rm = (*it)->delself(0);
    }
    return rm;
}

/// Stores the scene information of model row `sourceID` again for model row
/// `targetID`, placed on the copies of what it placed (M_SceneInfoDAO::
/// placeOnCopies). A failed read or store has `text` in front of its
/// message, a store also the record's key after the failure.
ResultMsg copyScenes(int sourceID, int targetID, const std::map<int, int>& folders,
                     const std::map<int, int>* tables, const std::string& text)
{
    OwnedList<M_SceneInfoDAO> scenes;
    ResultMsg rm = M_SceneInfoDAO::FindByEntityModelID(sourceID, scenes.items);
    if (rm.rCode != RUN_SUCCESS) {
        return stepFailure(text, rm);
    }
    for (M_SceneInfoDAO* scene : scenes.items) {
        scene->placeOnCopies(folders, tables);
        scene->_ID = -1;
        scene->_entityModelID = targetID;
        rm = scene->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure(text + "场景 ID = " + StringHelper::int2String(scene->_ID), rm);
        }
    }
    return rm;
}

}  // namespace

// ------------------------------------------------------------------- copy --

ResultMsg M_EntityModelDAO::copySubFolderDAOList(M_FolderDAO* folder,
                                                 std::map<int, int>& oldAndNewColIDMapper,
                                                 std::map<int, int>& oldAndNewFolderIDMapper,
                                                 std::map<int, int>& oldAndNewTableIDMapper,
                                                 std::list<M_NormalColumnDAO*>& allColListOfModel)
{
    if (folder == nullptr) {
        return nullArgument("M_EntityModelDAO::copySubFolderDAOList()", "数据模块");
    }
    const int sourceID = folder->_ID;
    const int copyID = mapped(oldAndNewFolderIDMapper, sourceID, -1);
    OwnedPtr<M_EntityModelDAO> target;
    OwnedPtr<M_EntityModelDAO> source;
    ResultMsg rm = modelOfFolder(copyID, target);
    if (target.ptr == nullptr) {
        return stepFailure("ERROR：复制目标数据模型，在数据库中不存在！", rm.rCode != RUN_SUCCESS ? rm : ResultMsg());
    }
    rm = modelOfFolder(sourceID, source);
    if (source.ptr == nullptr) {
        return stepFailure("ERROR：复制源数据模型，在数据库中不存在！", rm.rCode != RUN_SUCCESS ? rm : ResultMsg());
    }

    OwnedList<M_FolderDAO> subs;
    rm = folder->getSubFolderDAOList(subs.items);
    if (rm.rCode != RUN_SUCCESS) {
        return stepFailure("ERROR：在新数据模型中递归增加子数据模块失败。", rm);
    }
    for (M_FolderDAO* sub : subs.items) {
        OwnedList<M_EntityTableDAO> tables;
        rm = sub->getM_EntityTableDAOList(tables.items);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure(kWalkTables.filing, rm);
        }
        const int oldChildID = sub->_ID;
        sub->_ID = -1;
        folder->_ID = copyID;
        rm = folder->addM_SubFolderDAO(sub, 0);
        folder->_ID = sourceID;
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure("ERROR：在新数据模型中递归增加子数据模块失败。", rm);
        }
        const int newChildID = sub->_ID;
        oldAndNewFolderIDMapper[oldChildID] = newChildID;
        sub->_ID = oldChildID;
        rm = copySubFolderDAOList(sub, oldAndNewColIDMapper, oldAndNewFolderIDMapper,
                                  oldAndNewTableIDMapper, allColListOfModel);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure("ERROR：在新数据模型中递归增加子数据模块的下属模块失败。", rm);
        }
        sub->_ID = newChildID;
        for (M_EntityTableDAO* table : tables.items) {
            rm = copyTable(*table, *sub, *source.ptr, *target.ptr, oldAndNewColIDMapper,
                           oldAndNewTableIDMapper, allColListOfModel, kWalkTables);
            if (rm.rCode != RUN_SUCCESS) {
                return rm;
            }
        }
    }
    return rm;
}

ResultMsg M_EntityModelDAO::copyTo(M_EntityModelDAO*& newModel)
{
    if (newModel == nullptr) {
        return failResult("目标数据模型指针不能为NULL，并需要将基础信息赋值.");
    }
    if (newModel->_ID >= 1) {
        return failResult("目标数据模型不能是保存过的，ID应小于等于0.");
    }
    OwnedPtr<M_ProjectDAO> project;
    ResultMsg rm = getProjectOwner(project.ptr);
    if (project.ptr == nullptr) {
        return rm.rCode != RUN_SUCCESS ? failedStep("所属项目未找到.", rm) : failResult("所属项目未找到.");
    }
    {
        OwnedList<M_EntityModelDAO> models;
        rm = project.ptr->getEntityModelList(models.items);
        if (rm.rCode != RUN_SUCCESS) {
            return failedStep("ERROR：无法读取项目的数据模型：", rm);
        }
        for (const M_EntityModelDAO* model : models.items) {
            if (model->_name == newModel->_name) {
                return failResult("新数据模型不能与已有数据模型重名！");
            }
        }
    }

    M_EntityModelDAO& target = *newModel;
    target._type = _type;
    target._createTime = StringHelper::currTimeStr(0);
    target._updateTime = _createTime;
    target._rProjectID = _rProjectID;
    target._version = 0;
    target._description = _description;
    rm = target.save(0);
    if (rm.rCode != RUN_SUCCESS) {
        return failedStep("添加数据模型记录失败！", rm);
    }
    rm.rMsg = "添加数据模型记录成功！";

    std::map<int, int> columnMap;
    std::map<int, int> folderMap;
    std::map<int, int> tableMap;
    OwnedList<M_NormalColumnDAO> allColumns;
    // Every way out after the store: the copy goes again with every row.
    const auto abort = [&](const ResultMsg& failure) {
        target.delself(0);
        delete newModel;
        newModel = nullptr;
        return failure;
    };

    const ResultMsg dropped = dropRootFolders(target);
    if (dropped.rCode != RUN_SUCCESS) {
        return abort(stepFailure("ERROR：在新数据模型中增加数据模块失败。", dropped));
    }

    OwnedList<M_FolderDAO> roots;
    const ResultMsg listed = getRootM_FolderDAOList(roots.items);
    if (listed.rCode != RUN_SUCCESS) {
        return abort(stepFailure("ERROR：在新数据模型中增加数据模块失败。", listed));
    }
    for (M_FolderDAO* folder : roots.items) {
        OwnedList<M_EntityTableDAO> tables;
        rm = folder->getM_EntityTableDAOList(tables.items);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure(kRootTables.filing, rm));
        }
        const int oldFolderID = folder->_ID;
        folder->_ID = -1;
        rm = target.addM_FolderDAO(folder, 0);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure("ERROR：在新数据模型中增加数据模块失败。", rm));
        }
        const int newFolderID = folder->_ID;
        folderMap[oldFolderID] = newFolderID;
        folder->_ID = oldFolderID;
        rm = copySubFolderDAOList(folder, columnMap, folderMap, tableMap, allColumns.items);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure("ERROR：在新数据模型中增加子数据模块失败。", rm));
        }
        folder->_ID = newFolderID;
        for (M_EntityTableDAO* table : tables.items) {
            rm = copyTable(*table, *folder, *this, target, columnMap, tableMap, allColumns.items,
                           kRootTables);
            if (rm.rCode != RUN_SUCCESS) {
                return abort(rm);
            }
        }
    }

    // References between the model's tables follow the copies; a reference
    // to a table outside the model stays as it is.
    for (M_NormalColumnDAO* column : allColumns.items) {
        auto reference = tableMap.find(column->_fkTableID);
        if (column->_fkTableID <= 0 || reference == tableMap.end()) {
            continue;
        }
        column->_fkTableID = reference->second;
        rm = column->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure("ERROR：列的关联信息ID更新失败。列newID = " +
                                         StringHelper::int2String(column->_ID) + " 列名称 = " +
                                         column->_name,
                                     rm));
        }
    }

    // An object that is not copied is placed nowhere (-1).
    rm = copyScenes(_ID, target._ID, folderMap, &tableMap, "ERROR：导入场景信息失败。 ");
    if (rm.rCode != RUN_SUCCESS) {
        return abort(rm);
    }
    return rm;
}

// ---------------------------------------------------------------- upgrade --

namespace {

/// Files every table of `tables` in `folder` (which holds its new key).
ResultMsg fileTables(M_FolderDAO& folder, std::list<M_EntityTableDAO*>& tables)
{
    ResultMsg rm;
    for (M_EntityTableDAO* table : tables) {
        rm = folder.addM_EntityTableDAO(table);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
    }
    return rm;
}

/// Deletes the rows that an upgrade made for the new version `modelID`: its
/// scene information, the links of its folders, its folders, its table
/// links and its row. Table and column rows, which the versions share, stay
/// as they are.
ResultMsg dropVersionRows(M_EntityModelDAO& model)
{
    ResultMsg first;
    const auto keep = [&first](const ResultMsg& rm) {
        if (rm.rCode != RUN_SUCCESS && first.rCode == RUN_SUCCESS) {
            first = rm;
        }
    };
    OwnedList<M_SceneInfoDAO> scenes;
    keep(M_SceneInfoDAO::FindByEntityModelID(model._ID, scenes.items));
    for (M_SceneInfoDAO* scene : scenes.items) {
        keep(scene->delself(0));
    }
    OwnedList<M_FolderDAO> folders;
    keep(M_FolderDAO::FindByEntityModelID(model._ID, folders.items));
    for (M_FolderDAO* folder : folders.items) {
        OwnedList<M_R_FolderTableDAO> links;
        keep(M_R_FolderTableDAO::FindByT_M_FolderID(folder->_ID, links.items));
        for (M_R_FolderTableDAO* link : links.items) {
            keep(link->delself(0));
        }
        keep(folder->DAO::delself(0));
    }
    OwnedList<M_R_ModelTableDAO> tableLinks;
    keep(M_R_ModelTableDAO::FindByT_M_EntityModelID(model._ID, tableLinks.items));
    for (M_R_ModelTableDAO* link : tableLinks.items) {
        keep(link->delself(0));
    }
    if (first.rCode == RUN_SUCCESS) {
        keep(model.DAO::delself(0));
    }
    return first;
}

}  // namespace

ResultMsg M_EntityModelDAO::upgradeSubFolderDAOList(M_FolderDAO* folder,
                                                    std::map<int, int>& oldAndNewFolderIDMapper)
{
    if (folder == nullptr) {
        return nullArgument("M_EntityModelDAO::upgradeSubFolderDAOList()", "数据模块");
    }
    OwnedList<M_FolderDAO> subs;
    ResultMsg rm = folder->getSubFolderDAOList(subs.items);
    if (rm.rCode != RUN_SUCCESS) {
        return stepFailure("ERROR：在新数据模型中递归增加子数据模块失败。", rm);
    }
    for (M_FolderDAO* sub : subs.items) {
        OwnedList<M_EntityTableDAO> tables;
        rm = sub->getM_EntityTableDAOList(tables.items);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure("ERROR：在新数据模型中递归增加子数据类失败。", rm);
        }
        const int oldFolderID = sub->_ID;
        sub->_ID = -1;
        folder->_ID = mapped(oldAndNewFolderIDMapper, folder->_ID, folder->_ID);
        rm = folder->addM_SubFolderDAO(sub, 0);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure("ERROR：在新数据模型中递归增加子数据模块失败。", rm);
        }
        oldAndNewFolderIDMapper[oldFolderID] = sub->_ID;
        rm = fileTables(*sub, tables.items);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure("ERROR：在新数据模型中递归增加子数据类失败。", rm);
        }
        sub->_ID = oldFolderID;
        rm = upgradeSubFolderDAOList(sub, oldAndNewFolderIDMapper);
        if (rm.rCode != RUN_SUCCESS) {
            return stepFailure("ERROR：在新数据模型中递归增加子数据模块的下属模块失败。", rm);
        }
    }
    return rm;
}

ResultMsg M_EntityModelDAO::upgradeNewVersion(M_EntityModelDAO*& newModel)
{
    LogManager& log = runLog();
    log.appendMsg("RUN:M_EntityModelDAO::upgradeNewVersion()  entityModelName =" + _name +
                  "  ID = " + StringHelper::int2String(_ID));
    if (_ID < 1) {
        return failResult("锁定失败！当前数据模型ID<=0.");
    }
    // A version locked before the call is never opened again.
    bool lockedBefore = false;
    {
        OwnedPtr<M_EntityModelDAO> stored;
        const ResultMsg read = FindByID(_ID, stored.ptr);
        if (stored.ptr == nullptr) {
            return failedStep("锁定失败！", read.rCode != RUN_SUCCESS ? read : failResult("当前数据模型不在库中。"));
        }
        lockedBefore = stored.ptr->_isVersionLocked == 1;
    }
    MetaDataManager* mdm = VantorNew::getCurrVtrConfigMDM();
    ResultMsg rm = mdm->lockEntityModelVersion(_ID);
    if (rm.rCode != RUN_SUCCESS) {
        return failedStep("锁定失败！", rm);
    }
    rm.rMsg = "锁定成功！";
    _isVersionLocked = 1;
    const auto unlock = [&]() {
        if (!lockedBefore) {
            mdm->unlockEntityModelVersion(_ID);
        }
    };

    M_EntityModelDAO next(*this);
    next._ID = -1;
    next._displayName = _displayName + "_new";
    next._isReleased = 0;
    next._isVersionLocked = 0;
    next._createTime = StringHelper::currTimeStr(0);
    next._updateTime = _createTime;
    next._version = 0;
    rm = next.save(0);
    if (rm.rCode != RUN_SUCCESS) {
        unlock();
        return failedStep("添加数据模型记录失败！", rm);
    }
    rm.rMsg = "添加数据模型记录成功！";
    next._displayName = _displayName + "_" + StringHelper::int2String(next._version);
    rm = next.save(0);
    if (rm.rCode != RUN_SUCCESS) {
        rm = failedStep("更新数据模型新名称失败！", rm);
        log.appendError("M_EntityModelDAO::upgradeNewVersion():m_currEntityModel.save() ", rm.rMsg);
        // No open version named "_new" stays behind as the highest one.
        dropVersionRows(next);
        unlock();
        return rm;
    }
    rm.rMsg = "更新数据模型新名称成功！";

    const auto abort = [&](const ResultMsg& failure) {
        dropVersionRows(next);
        return failure;
    };
    ResultMsg step = dropRootFolders(next);
    if (step.rCode != RUN_SUCCESS) {
        return abort(stepFailure("ERROR：在新数据模型中增加数据模块失败。", step));
    }

    std::map<int, int> folderMap;
    OwnedList<M_FolderDAO> roots;
    step = getRootM_FolderDAOList(roots.items);
    if (step.rCode != RUN_SUCCESS) {
        return abort(stepFailure("ERROR：在新数据模型中增加数据模块失败。", step));
    }
    for (M_FolderDAO* folder : roots.items) {
        OwnedList<M_EntityTableDAO> tables;
        rm = folder->getM_EntityTableDAOList(tables.items);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure("ERROR：在新数据模型中增加数据类失败。", rm));
        }
        const int oldFolderID = folder->_ID;
        folder->_ID = -1;
        rm = next.addM_FolderDAO(folder, 0);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure("ERROR：在新数据模型中增加数据模块失败。", rm));
        }
        folderMap[oldFolderID] = folder->_ID;
        rm = fileTables(*folder, tables.items);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure("ERROR：在新数据模型中增加数据类失败。", rm));
        }
        folder->_ID = oldFolderID;
        rm = upgradeSubFolderDAOList(folder, folderMap);
        if (rm.rCode != RUN_SUCCESS) {
            return abort(stepFailure("ERROR：在新数据模型中增加子数据模块失败。", rm));
        }
    }

    // Folders are re-created; tables are the same rows. A folder outside
    // this version's tree is placed nowhere (-1).
    rm = copyScenes(_ID, next._ID, folderMap, nullptr, "ERROR：升版场景信息失败。 ");
    if (rm.rCode != RUN_SUCCESS) {
        return abort(rm);
    }

    delete newModel;
    newModel = new M_EntityModelDAO(next);
    log.appendMsg("RUN_END:M_EntityModelDAO::upgradeNewVersion()  entityModelName =" + _name +
                  "  ID = " + StringHelper::int2String(_ID));
    return rm;
}

}  // namespace VantorSpace
