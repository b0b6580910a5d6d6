#include "M_EntityModelDAO.h"

#include "DAOFinderTools.h"
#include "LogManager.h"
#include "M_EntityModelMapper.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_ModelTableDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

TypedFinder<M_EntityModelDAO> models()
{
    return TypedFinder<M_EntityModelDAO>("M_EntityModelDAO");
}

/// Run-log texts of the clean-up in the table list; the relation row's ID
/// follows directly.
const char* const kCleanOutsideWindow = "RUN:M_EntityModelDAO::getEntityTableList():清理垃圾1";
const char* const kCleanDangling = "RUN:M_EntityModelDAO::getEntityTableList():清理垃圾2";

void runLog(const std::string& text)
{
    LogManager* log = VantorNew::LOGGER();
    if (log != nullptr) {
        log->appendMsg(text);
    }
}

/// `rm` with `prefix` in front of its message, its code unchanged.
ResultMsg prefixed(const std::string& prefix, ResultMsg rm)
{
    rm.rMsg = prefix + rm.rMsg;
    return rm;
}

/// The model-table relations of model row `modelID`.
ResultMsg relationsOf(int modelID, std::list<M_R_ModelTableDAO*>& relations)
{
    return M_R_ModelTableDAO::FindByT_M_EntityModelID(static_cast<double>(modelID), relations);
}

}  // namespace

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

ResultMsg M_EntityModelDAO::FindByNameMaxVersion(std::string name, M_EntityModelDAO*& pdao)
{
    std::list<M_EntityModelDAO*> found;
    const ResultMsg result = FindByName(name, found);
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
            result = prefixed(
                "ERROR:M_EntityModelDAO::getEntityTableList():M_EntityTableDAO::FindByID()失败：",
                lookup);
            break;
        }
        if (table == nullptr) {
            runLog(kCleanDangling + StringHelper::int2String(relation->_ID));
            result = relation->delself(0);
        } else if (isInVersionWindow(table->_addVersion, table->_delVersion, _version)) {
            newlist.push_back(table);
        } else {
            runLog(kCleanOutsideWindow + StringHelper::int2String(relation->_ID));
            result = relation->delself(0);
            delete table;
        }
    }
    T_deletePtrList(relations);
    return result;
}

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
            result = prefixed(
                "ERROR:M_EntityModelDAO::getNormalColumnList():M_EntityTableDAO::FindByID()失败：",
                lookup);
            break;
        }
        if (table == nullptr) {
            result = relation->delself(0);
            continue;
        }
        std::list<M_NormalColumnDAO*> columns;
        result = table->getNormalColumnDAOList(this, columns);
        delete table;
        for (M_NormalColumnDAO*& column : columns) {
            if (isInVersionWindow(column->_addVersion, column->_delVersion, _version)) {
                newlist.push_back(column);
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

}  // namespace VantorSpace
