/*
 * Keeps a data model's row together with what hangs off it: folders, tables and columns reached
 * through relation rows, scene placements and an exported instance file. The finders load rows,
 * the navigation methods start from the loaded row's _ID, and most of them return an untouched
 * output while that _ID is below 1. save() numbers a new model and then gives it a temporary
 * folder, which removeM_FolderDAO() later needs as the refuge for a removed folder's tables.
 * delself() works from the children up to the row. createInstance() writes the model's identity to
 * a file, and getInstanceInfo() reads it back and matches it to database rows.
 */
#include "M_EntityModelDAO.h"

#include "DAOFinderTools.h"
#include "DataManager.h"
#include "FileHelper.h"
#include "FolderHelper.h"
#include "LogManager.h"
#include "M_EntityModelMapper.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"
#include "VtrWinApi.h"

namespace VantorSpace {

namespace {

// The finders below go through this helper, so the class name handed to TypedFinder is written in
// one place.
TypedFinder<M_EntityModelDAO> models()
{
    return TypedFinder<M_EntityModelDAO>("M_EntityModelDAO");
}

/// Run-log texts of the clean-up in the table list; the relation row's ID
/// follows directly.
const char* const kCleanOutsideWindow = "RUN:M_EntityModelDAO::getEntityTableList():清理垃圾1";
const char* const kCleanDangling = "RUN:M_EntityModelDAO::getEntityTableList():清理垃圾2";

/// The model-table relations of model row `modelID`.
ResultMsg relationsOf(int modelID, std::list<M_R_ModelTableDAO*>& relations)
{
    // The finder is called with a double; a double holds every 32-bit int exactly, so the cast
    // loses no ID.
    return M_R_ModelTableDAO::FindByT_M_EntityModelID(static_cast<double>(modelID), relations);
}

}  // namespace

// _version starts at 0, which save() takes as "not numbered yet"; a model given a version of 1 or
// more beforehand keeps it.
M_EntityModelDAO::M_EntityModelDAO()
    : M_ObjectDAO(), _description(""), _displayName(""), _isDeleted(0), _isReleased(0),
      _isVersionLocked(0), _type(0), _version(0), _rProjectID(0), _createTime(""),
      _updateTime("")
{
    _name = "0";
}

M_EntityModelDAO::~M_EntityModelDAO() {}

DAO* M_EntityModelDAO::createObject()
{
    return new M_EntityModelDAO();
}

Mapper* M_EntityModelDAO::createMapper()
{
    return new M_EntityModelMapper();
}

// ---------------------------------------------------------------- finders --

ResultMsg M_EntityModelDAO::FindAll(std::list<M_EntityModelDAO*>& newlist)
{
    return models().all(newlist);
}

ResultMsg M_EntityModelDAO::FindByID(int id, M_EntityModelDAO*& pdao)
{
    return models().byID(id, pdao);
}

ResultMsg M_EntityModelDAO::FindByName(std::string name, std::list<M_EntityModelDAO*>& newlist)
{
    return models().byText("_name", name, newlist);
}

ResultMsg M_EntityModelDAO::FindByRProjectID(int projectID,
                                             std::list<M_EntityModelDAO*>& newlist)
{
    return models().byInt("_rProjectID", projectID, newlist);
}

ResultMsg M_EntityModelDAO::FindByType(int type, std::list<M_EntityModelDAO*>& newlist)
{
    return models().byInt("_type", type, newlist);
}

ResultMsg M_EntityModelDAO::FindByRProjectIDAndName(int projectID, std::string name,
                                                    std::list<M_EntityModelDAO*>& newlist)
{
    // Three parallel lists: entry i of the columns, of the operators and of the values together
    // form one condition, so a new condition needs an entry in each.
    return models().byAll({"_rProjectID", "_name"}, {FINDER_OP_AND, FINDER_OP_AND},
                          {finderInt(projectID), finderText(name)}, newlist);
}

ResultMsg M_EntityModelDAO::FindByRProjectIDAndNameAndVersion(
    int projectID, std::string name, int version, std::list<M_EntityModelDAO*>& newlist)
{
    return models().byAll({"_rProjectID", "_name", "_version"},
                          {FINDER_OP_AND, FINDER_OP_AND, FINDER_OP_AND},
                          {finderInt(projectID), finderText(name), finderInt(version)}, newlist);
}

// Loads every version of the name, across all projects, and keeps the highest. With versions 1, 3
// and 2 the caller gets 3 and the other two objects are freed. pdao ends up null when nothing is
// found.
ResultMsg M_EntityModelDAO::FindByNameMaxVersion(std::string name, M_EntityModelDAO*& pdao)
{
    std::list<M_EntityModelDAO*> found;
    const ResultMsg result = FindByName(name, found);
    // The caller's old object is freed first, so pdao must come in as null or as a heap object
    // that nobody else still uses.
    delete pdao;
    pdao = nullptr;

    // Stored versions count from 1, so the best starts below every one of
    // them; of equal versions the first found stays.
    int bestVersion = 0;
    for (M_EntityModelDAO*& model : found) {
        if (model->_version > bestVersion) {
            bestVersion = model->_version;
            pdao = model;
        }
    }
    for (M_EntityModelDAO*& model : found) {
        // The chosen object is still in the list; without blanking its entry, the clean-up below
        // would free what pdao points to.
        if (model == pdao) {
            model = nullptr;  // handed over to the caller
        }
    }
    T_deletePtrList(found);
    return result;
}

// ------------------------------------------------------------- navigation --

ResultMsg M_EntityModelDAO::getProjectOwner(M_ProjectDAO*& project)
{
    return M_ProjectDAO::FindByID(_rProjectID, project);
}

ResultMsg M_EntityModelDAO::getRootM_FolderDAOList(std::list<M_FolderDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    return M_FolderDAO::FindRootFolderByEntityModelID(_ID, newlist);
}

// Sets `folder` only when a temporary folder is found, and the caller then owns it. Otherwise the
// pointer stays as it was, so callers pass in null and test the pointer as well as the result.
ResultMsg M_EntityModelDAO::getTempFolder(M_FolderDAO*& folder)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_FolderDAO*> found;
    const ResultMsg result =
        M_FolderDAO::FindByEntityModelIDAndFolderType(_ID, FOLDER_TYPE_TEMP, found);
    if (!found.empty()) {
        folder = found.front();
        found.front() = nullptr;
    }
    T_deletePtrList(found);
    return result;
}

// Highest version stored under this project and name, or 0 when no row was loaded. The query's
// result is not passed on, so 0 does not tell "no versions" from "could not read"; save() does its
// own read to keep the two apart.
int M_EntityModelDAO::getMaxVersionWithinSaveName()
{
    std::list<M_EntityModelDAO*> versions;
    FindByRProjectIDAndName(_rProjectID, _name, versions);
    int best = 0;
    for (const M_EntityModelDAO* model : versions) {
        if (model->_version > best) {
            best = model->_version;
        }
    }
    T_deletePtrList(versions);
    return best;
}

// Follows the relation rows to their tables and appends those whose version window admits this
// model's version; the caller owns the appended tables. This read also writes: relation rows that
// lead to no table, or to one outside the window, are deleted on the way. Tables appended before a
// failed lookup stay in the list.
ResultMsg M_EntityModelDAO::getEntityTableList(std::list<M_EntityTableDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_R_ModelTableDAO*> relations;
    ResultMsg result = relationsOf(_ID, relations);

    for (M_R_ModelTableDAO* relation : relations) {
        M_EntityTableDAO* table = nullptr;
        const ResultMsg lookup = M_EntityTableDAO::FindByID(relation->_t_M_EntityTableID, table);
        if (table == nullptr && lookup.rCode != RUN_SUCCESS) {
            // Whether the table exists is unknown: its relation row stays.
            result = prefixedResult(
                "ERROR:M_EntityModelDAO::getEntityTableList():M_EntityTableDAO::FindByID()失败：",
                lookup);
            break;
        }
        // Reached with a null table only when the lookup itself succeeded, so the row is known to
        // point at nothing and may go.
        if (table == nullptr) {
            runLog().appendMsg(kCleanDangling + StringHelper::int2String(relation->_ID));
            result = relation->delself(0);
        } else if (isInVersionWindow(table->_addVersion, table->_delVersion, _version)) {
            newlist.push_back(table);
        } else {
            runLog().appendMsg(kCleanOutsideWindow + StringHelper::int2String(relation->_ID));
            result = relation->delself(0);
            delete table;
        }
    }
    T_deletePtrList(relations);
    return result;
}

// Collects the columns of all related tables, filtered by this model's version. Ownership of the
// appended columns passes to the caller. The walk stops at the first table whose lookup or column
// read fails, and columns gathered up to then remain in the list.
ResultMsg M_EntityModelDAO::getNormalColumnList(std::list<M_NormalColumnDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_R_ModelTableDAO*> relations;
    ResultMsg result = relationsOf(_ID, relations);

    for (M_R_ModelTableDAO* relation : relations) {
        M_EntityTableDAO* table = nullptr;
        const ResultMsg lookup = M_EntityTableDAO::FindByID(relation->_t_M_EntityTableID, table);
        if (table == nullptr && lookup.rCode != RUN_SUCCESS) {
            result = prefixedResult(
                "ERROR:M_EntityModelDAO::getNormalColumnList():M_EntityTableDAO::FindByID()失败：",
                lookup);
            break;
        }
        if (table == nullptr) {
            result = relation->delself(0);
            continue;
        }
        std::list<M_NormalColumnDAO*> columns;
        // The table is asked with this model as context, and its columns are separate objects, so
        // the table can be freed before they are sorted out.
        result = table->getNormalColumnDAOList(this, columns);
        delete table;
        for (M_NormalColumnDAO*& column : columns) {
            if (isInVersionWindow(column->_addVersion, column->_delVersion, _version)) {
                newlist.push_back(column);
                // Blanked because newlist now owns it; the clean-up after the loop then frees just
                // the columns outside the window.
                column = nullptr;
            }
        }
        T_deletePtrList(columns);
        if (result.rCode != RUN_SUCCESS) {
            break;
        }
    }
    T_deletePtrList(relations);
    return result;
}

// ------------------------------------------------------------- operations --

namespace {

const char* const kTempFolderName = "TempFolder";
const char* const kTempFolderDisplay = "临时数据模块";

}  // namespace

// Three steps in a fixed order: number the model, store the row, add the temporary folder. With no
// stored version the number is 1; with versions 1 and 2, it is 3 if version 2 is locked, and the
// save is refused if it is not.
ResultMsg M_EntityModelDAO::save(int commitType)
{
    // Only a model with neither a row nor a version is numbered. Saving an existing row skips the
    // lock check and leaves _version alone.
    if (_ID < 1 && _version < 1) {
        // Numbered within project and name; a new version only after the
        // highest one is locked. A failed read numbers nothing.
        OwnedList<M_EntityModelDAO> versions;
        const ResultMsg read = FindByRProjectIDAndName(_rProjectID, _name, versions.items);
        if (read.rCode != RUN_SUCCESS) {
            return failedStep("ERROR:数据模型自保存失败。无法读取同名数据模型的版本：", read);
        }
        int max = 0;
        for (const M_EntityModelDAO* version : versions.items) {
            max = version->_version > max ? version->_version : max;
        }
        if (max > 0) {
            // Only the highest version decides: older versions may be unlocked without blocking a
            // new one, and the first row found at the maximum settles it.
            for (const M_EntityModelDAO* version : versions.items) {
                if (version->_version != max) {
                    continue;
                }
                if (version->_isVersionLocked != 1) {
                    return failResult("最大版本号对应数据模型，未定版。不能继续添加新的数据模型。");
                }
                break;
            }
        }
        _version = max + 1;
    }

    // Qualified call to the base class; a plain save() would run this override again.
    const ResultMsg stored = M_ObjectDAO::save(commitType);
    if (stored.rCode != RUN_SUCCESS) {
        return failedStep("ERROR:数据模型自保存失败。", stored);
    }
    // Comes after the row is stored, because the folder is looked up and linked through the
    // model's _ID. It runs on every successful save, and does nothing more once the folder exists.
    return addTempFolder(0);
}

// Creates the temporary folder unless one is found. The pointer is tested before the result code,
// so a folder that was loaded counts as present whatever the lookup reported. A lookup problem
// comes back as warning text only and does not turn a stored model into a failed save.
ResultMsg M_EntityModelDAO::addTempFolder(int commitType)
{
    OwnedPtr<M_FolderDAO> existing;
    const ResultMsg lookup = getTempFolder(existing.ptr);
    if (existing.ptr != nullptr) {
        ResultMsg rm;
        rm.rMsg = "临时数据模块已经建立，直接返回";
        return rm;
    }
    if (lookup.rCode != RUN_SUCCESS) {
        // Whether the model has one is unknown: a second one is never made.
        ResultMsg warning;
        warning.rMsg = "WARNING:临时数据模块无法确认，未建立：" + lookup.rMsg;
        return warning;
    }
    M_FolderDAO folder;
    folder._name = kTempFolderName;
    folder._displayName = kTempFolderDisplay;
    folder._folderType = FOLDER_TYPE_TEMP;
    addM_FolderDAO(&folder, commitType);  // its outcome is not the caller's
    return ResultMsg();
}

ResultMsg M_EntityModelDAO::addM_FolderDAO(M_FolderDAO* folder, int commitType)
{
    if (folder == nullptr) {
        return nullArgument("M_EntityModelDAO::addM_FolderDAO()", "数据模块");
    }
    // The folder is stamped with the model's current version, so the model must have its number
    // before folders are added.
    folder->_addVersion = _version;
    return RelationDataTool(this).add1N(folder, folder->_t_M_EntityModelID, commitType);
}

// Detaches a folder from the model without losing its tables: each is first moved to the temporary
// folder, and the link is cut only when all have arrived. Example: with tables A, B and C, if C
// cannot be moved, C is put back, then A and B are taken out of the temporary folder and returned,
// and the folder stays linked.
ResultMsg M_EntityModelDAO::removeM_FolderDAO(M_FolderDAO* folder, int commitType)
{
    if (folder == nullptr) {
        return nullArgument("M_EntityModelDAO::removeM_FolderDAO()", "数据模块");
    }
    if (folder->_ID < 1) {
        return unsavedObject("M_EntityModelDAO::removeM_FolderDAO()", "数据模块");
    }
    OwnedList<M_EntityTableDAO> tables;
    ResultMsg rm = folder->getM_EntityTableDAOList(tables.items);
    if (rm.rCode != RUN_SUCCESS) {
        return prefixedResult("ERROR:M_EntityModelDAO::removeM_FolderDAO():getM_EntityTableDAOList()失败：",
                              rm);
    }
    // The destination is fetched before the first move, so a missing temporary folder ends the
    // call while every table is still in place.
    OwnedPtr<M_FolderDAO> temp;
    rm = getTempFolder(temp.ptr);
    if (temp.ptr == nullptr && rm.rCode != RUN_SUCCESS) {
        return prefixedResult("ERROR:M_EntityModelDAO::removeM_FolderDAO():getTempFolder()失败：", rm);
    }
    if (temp.ptr == nullptr) {
        return failResult("Error:此数据模型的临时数据模块没有找到,无法继续移除Folder。");
    }

    std::list<M_EntityTableDAO*> ptableReAdded;  // moved so far; owned by `tables`
    for (M_EntityTableDAO* table : tables.items) {
        // Removal comes before adding, so between the two calls the table belongs to neither
        // folder; the undo below therefore includes the current table.
        rm = folder->removeM_EntityTableDAO(table);
        if (rm.rCode != RUN_SUCCESS) {
            rm.rMsg = "ERROR：从待移除的数据模块中，移除数据类失败。" + rm.rMsg;
        } else {
            rm = temp.ptr->addM_EntityTableDAO(table);
            if (rm.rCode != RUN_SUCCESS) {
                rm.rMsg = "ERROR：从待移除的数据模块中，移除数据类后添加至临时数据模块中失败。" + rm.rMsg;
            }
        }
        if (rm.rCode != RUN_SUCCESS) {
            // Back into the folder: the failing table too, since it may have
            // left the folder already, then every table moved before it.
            folder->addM_EntityTableDAO(table);
            // The results of these undo calls are not stored in rm, so the caller still receives
            // the failure that started the undo.
            for (M_EntityTableDAO* moved : ptableReAdded) {
                temp.ptr->removeM_EntityTableDAO(moved);
                folder->addM_EntityTableDAO(moved);
            }
            return rm;
        }
        ptableReAdded.push_back(table);
    }
    return RelationDataTool(this).remove1N(folder, folder->_t_M_EntityModelID, commitType);
}

// Deletes root folders, then scene placements, then the model's own row. The row goes last, so
// after a failure the model can still be loaded and deleted again, though children already deleted
// are not restored here.
ResultMsg M_EntityModelDAO::delself(int commitType)
{
    // A model without a row has no children to look up, so it goes straight to the base class.
    if (_ID < 1) {
        return DAO::delself(commitType);
    }
    OwnedList<M_FolderDAO> roots;
    ResultMsg rm = getRootM_FolderDAOList(roots.items);
    if (rm.rCode != RUN_SUCCESS) {
        return prefixedResult("ERROR:M_EntityModelDAO::delself()失败，数据模型未删除：", rm);
    }
    int failures = 0;
    std::string messages;  // the latest failure first
    // One failing folder does not stop the others; all are tried and their errors gathered. Result
    // codes are added up, so the returned code is a sum: two failures with code 1 give 2.
    for (M_FolderDAO* root : roots.items) {
        const ResultMsg deleted = root->delself(commitType);
        if (deleted.rCode != RUN_SUCCESS) {
            failures += deleted.rCode;
            messages = deleted.rMsg + messages;
        }
    }
    if (failures != 0) {
        ResultMsg failed;
        failed.rCode = failures;
        failed.rMsg = "ERROR:M_EntityModelDAO::delself()失败，数据模型未删除：" + messages;
        return failed;
    }

    // What the folders leave behind in the model's scene: their own
    // placements.
    OwnedList<M_SceneInfoDAO> scenes;
    rm = M_SceneInfoDAO::FindByEntityModelID(_ID, scenes.items);
    // The loop condition tests rm first: a failed scene query skips the loop entirely, and a
    // failed deletion ends it with that error kept for the check below.
    for (auto it = scenes.items.begin(); rm.rCode == RUN_SUCCESS && it != scenes.items.end(); ++it) {
        rm = (*it)->delself(commitType);
    }
    if (rm.rCode != RUN_SUCCESS) {
        return prefixedResult("ERROR:M_EntityModelDAO::delself():M_SceneInfoDAO->delself()失败，数据模型未删除：",
                              rm);
    }
    return DAO::delself(commitType);
}

// --------------------------------------------------------- instance files --

namespace {

/// A folder path normalised ("\" separators, one final "\") in `folder`,
/// the folder created when it is missing. An existing folder is taken
/// however it was written, also "." and ".."; an empty path names no folder
/// (normalised, it would be the root).
bool prepareFolder(const std::string& given, std::string& folder)
{
    // The trimmed copy serves only the emptiness test; the path itself is normalised as it was
    // given.
    std::string trimmed = given;
    StringHelper::TrimSpace(trimmed);
    if (trimmed.empty()) {
        return false;
    }
    folder = given;
    FolderHelper::folderPathStrNormalize(folder);
    // An existing folder is taken however short its name ("a\\", ".\\").
    std::string bare = folder;
    // _stat64i32 reports a directory written with a final "\" as not found, so "C:\data\" is
    // tested as "C:\data". A drive root keeps its separator, since "C:" alone means the current
    // directory on that drive, and a lone "\" is kept by the size test.
    if (bare.size() > 1 && bare.back() == '\\' && bare[bare.size() - 2] != ':') {
        bare.pop_back();
    }
    struct _stat64i32 st;
    if (_stat64i32(bare.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR) != 0) {
        return true;
    }
    return FolderHelper::createDirs(folder);
}

/// Frees the managers and sessions that an instance-file operation made.
struct InstanceResources {
    InstanceDataManager* manager = nullptr;  ///< owned
    VtrSession* session = nullptr;           ///< owned

    InstanceResources() = default;
    ~InstanceResources()
    {
        // The manager goes first: in getInstanceInfo() it was created from this session, so the
        // session must outlive it.
        delete manager;
        delete session;
    }
    // Copying is ruled out because two copies would delete the same pointers twice.
    InstanceResources(const InstanceResources&) = delete;
    InstanceResources& operator=(const InstanceResources&) = delete;
};

}  // namespace

// Writes a new instance file carrying this model's identity: name, version, type, description and
// the project's UID. Folder, target file, manager and project are checked in that order, and the
// file's creation is requested only after all four pass. The manager and the session it hands back
// are freed on every return.
ResultMsg M_EntityModelDAO::createInstance(std::string instanceFolder, std::string instanceFileName)
{
    std::string folder;
    if (!prepareFolder(instanceFolder, folder)) {
        return failResult("ERROR: 建立实例文件保存目录失败.");
    }
    const std::string objectFilePath = folder + instanceFileName;
    // An existing file is refused, so callers must remove or rename it themselves before creating
    // the instance again.
    if (FileHelper::isFileExists(objectFilePath)) {
        return failResult("ERROR: 待生成实例文件已存在，不能重新生成覆盖！");
    }

    InstanceResources made;
    ResultMsg rm = VantorNew::getCurrVtrConfigMDM()->getPSession()->createInstanceDataManager(
        made.manager, 0);
    if (made.manager == nullptr) {
        return rm;
    }
    IEntityModel identity;
    identity.name = _name;
    identity.version = _version;
    // The type travels as text and getInstanceInfo() turns it back with string2int(), so the two
    // conversions must stay in step.
    identity.type = StringHelper::int2String(_type);
    identity.description = _description;
    identity.filePath = objectFilePath;

    OwnedPtr<M_ProjectDAO> project;
    // The lookup's result is dropped and the pointer decides: a failed query and an absent project
    // both end in the same message.
    M_ProjectDAO::FindByID(_rProjectID, project.ptr);
    if (project.ptr == nullptr) {
        return failResult("ERROR: 所属项目Mproject信息未找到 ！_rProjectID =" +
                          StringHelper::int2String(_rProjectID));
    }
    // The file stores the project's UID, not its row ID; getInstanceInfo() uses it to find the
    // project's _ID in the current database.
    identity.projectUID = project.ptr->_uID;
    identity.instanceKind = StringHelper::int2String(3);

    rm = made.manager->createEntityModelInstance_Create(identity, made.session, 1);
    rm.rMsg = (rm.rCode == RUN_SUCCESS ? "建立成功." : "建立失败！原因：") + rm.rMsg;
    return rm;
}

// Opens an instance file, reads the identity in it and resolves that to database IDs, first the
// project by UID, then the model by project, name and version. Failures before the identity is
// read leave the caller's `model` untouched. Later ones return an error with `model` already
// replaced and filled from the file, so a non-null model alone does not mean success.
ResultMsg M_EntityModelDAO::getInstanceInfo(std::string instanceFile, M_EntityModelDAO*& model)
{
    LogManager* log = VantorNew::LOGGER();
    StringHelper::TrimSpace(instanceFile);
    if (!FileHelper::isFileExists(instanceFile)) {
        const ResultMsg missing = failResult("指定数据文件不存在！路径为： " + instanceFile);
        log->appendError("M_EntityModelDAO::getInstanceInfo() ", missing.rMsg);
        return missing;
    }

    InstanceResources opened;
    ResultMsg rm = VantorNew::getCurrService()->createSession(instanceFile, opened.session);
    // Logged before the check, so a successful opening passes through here too, with its own
    // result code.
    log->appendError(rm.rCode,
                     " M_EntityModelDAO::getInstanceInfo()::VantorNew::getCurrService()->createSession() " +
                         instanceFile,
                     rm.rMsg);
    if (rm.rCode != RUN_SUCCESS) {
        rm = failedStep("建立连接失败！ERROR: ", rm);
        log->appendError(
            "建立连接失败！ M_EntityModelDAO::getInstanceInfo()::VantorNew::getCurrService()->createSession() ",
            rm.rMsg);
        return rm;
    }
    // A null session with a success code ends the call with that code and no model set, so callers
    // should also check the pointer.
    if (opened.session == nullptr) {
        return rm;
    }

    rm = opened.session->createInstanceDataManager(opened.manager, 1);
    if (rm.rCode != RUN_SUCCESS) {
        rm = failResult("建立实例DataManager失败!");
        log->appendError(1,
                         "建立实例DataManager失败! M_EntityModelDAO::getInstanceInfo()::pCurrDBSession->createInstanceDataManagern() " +
                             instanceFile,
                         rm.rMsg);
        return rm;
    }
    if (opened.manager == nullptr) {
        return rm;
    }

    IEntityModel identity;
    rm = opened.manager->getEntityModelInstanceInfo(identity);
    if (rm.rCode != RUN_SUCCESS) {
        rm = failResult("getEntityModelInstanceInfo():无法获取当前文件的基本信息");
        log->appendError(1,
                         "无法获取当前文件的基本信息! M_EntityModelDAO::getInstanceInfo()::getEntityModelInstanceInfo()",
                         rm.rMsg);
        return rm;
    }
    const ResultMsg identified = rm;

    // The old object is released only now that the file's identity is known; `model` must be null
    // or owned by the caller on the heap.
    delete model;
    model = new M_EntityModelDAO();
    model->_name = identity.name;
    model->_type = StringHelper::string2int(identity.type);
    model->_description = identity.description;
    model->_version = identity.version;

    OwnedList<M_ProjectDAO> projects;
    M_ProjectDAO::FindByUID(identity.projectUID, projects.items);
    if (projects.items.empty()) {
        rm = failResult("在数据库中没有查找到项目信息，无法获取其ID");
        log->appendError(1,
                         "在数据库中没有查找到项目信息，无法获取其ID! M_EntityModelDAO::getInstanceInfo()::M_ProjectDAO::FindByUID() :GUID=" +
                             identity.projectUID,
                         rm.rMsg);
        return rm;
    }
    // Must be set before the version lookup below, which searches by this project ID. When several
    // projects share the UID, the first one found is used.
    model->_rProjectID = projects.items.front()->_ID;

    OwnedList<M_EntityModelDAO> versions;
    FindByRProjectIDAndNameAndVersion(model->_rProjectID, model->_name, model->_version,
                                      versions.items);
    if (versions.items.empty()) {
        rm = failResult("在数据库中没有查找到数据模型信息，无法获取其ID");
        log->appendError(1,
                         "在数据库中没有查找到数据模型信息，无法获取其ID! M_EntityModelDAO::getInstanceInfo()::M_EntityModelDAO::FindByRProjectIDAndName():pMEntityModel->_rProjectID=" +
                             StringHelper::int2String(model->_rProjectID) +
                             ", pMEntityModel->_name=" + model->_name,
                         rm.rMsg);
        return rm;
    }
    // Only the _ID is taken from the stored row; name, type, description and version remain those
    // read from the file, even where the database differs.
    model->_ID = versions.items.front()->_ID;
    return identified;
}

}  // namespace VantorSpace
