/*
 * Implements projects as stored objects: creation, search, saving, deletion together with their
 * models, and the link between a project and a model. The finders go through a TypedFinder made by
 * projects(), while saving passes through M_ObjectDAO::save. The ID of the current project is a
 * variable of this file, shared by the whole process; M_ObjectDAO::save reads it after storing an
 * object that is not a project.
 */
#include "M_ProjectDAO.h"

#include "DAOFinderTools.h"
#include "LogManager.h"
#include "M_EntityModelDAO.h"
#include "M_ProjectMapper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

/// The current project of the process; -1 while none is set.
int g_currProjectID = -1;

TypedFinder<M_ProjectDAO> projects()
{
    // The string is the name under which the host registers createObject. The finders below pass
    // member names such as "_uID" to it, not column names such as "UID".
    return TypedFinder<M_ProjectDAO>("M_ProjectDAO");
}

}  // namespace

M_ProjectDAO::M_ProjectDAO()
    : M_ObjectDAO(), _author(""), _createTime(""), _focus(0), _openTime(""), _type(0), _uID(""),
      _updateTime("")
{
    _name = "";
    // The M_ObjectDAO constructor has already written DAO_KIND_OBJECT (3). This body runs after it
    // and leaves 100, by which M_ObjectDAO::save knows that it must not stamp an update time.
    _daoKind = DAO_KIND_PROJECT;
}

M_ProjectDAO::~M_ProjectDAO() {}

DAO* M_ProjectDAO::createObject()
{
    return new M_ProjectDAO();
}

Mapper* M_ProjectDAO::createMapper()
{
    return new M_ProjectMapper();
}

ResultMsg M_ProjectDAO::FindAll(std::list<M_ProjectDAO*>& newlist)
{
    // Saving another metadata object stamps the current project, so a project whose content was
    // changed last moves to the front, even if its own fields were not edited.
    IOrderClause latestFirst;
    latestFirst.orderType = " DESC ";
    latestFirst.orderColumn = " updateTime ";
    return projects().all(newlist, &latestFirst);
}

ResultMsg M_ProjectDAO::FindByID(int id, M_ProjectDAO*& pdao)
{
    return projects().byID(id, pdao);
}

ResultMsg M_ProjectDAO::FindByAuthor(std::string author, std::list<M_ProjectDAO*>& newlist)
{
    return projects().byText("_author", author, newlist);
}

ResultMsg M_ProjectDAO::FindByFocus(int focus, std::list<M_ProjectDAO*>& newlist)
{
    return projects().byInt("_focus", focus, newlist);
}

ResultMsg M_ProjectDAO::FindByName(std::string name, std::list<M_ProjectDAO*>& newlist)
{
    return projects().byText("_name", name, newlist);
}

ResultMsg M_ProjectDAO::FindByType(int type, std::list<M_ProjectDAO*>& newlist)
{
    return projects().byInt("_type", type, newlist);
}

ResultMsg M_ProjectDAO::FindByUID(std::string uID, std::list<M_ProjectDAO*>& newlist)
{
    return projects().byText("_uID", uID, newlist);
}

ResultMsg M_ProjectDAO::save(int commitType)
{
    // With _ID 0 a new UID is made even if _uID already holds 36 characters; with _ID 5 the same
    // UID is kept. This must happen before the base save, which writes the row.
    if (_ID <= 0 || _uID.size() < 32) {
        _uID = StringHelper::createGUID();
        VantorNew::LOGGER()->appendMsg("生成M_ProjectDAO(_ID = " + StringHelper::int2String(_ID) +
                                       ")的uid = " + _uID);
    }
    return M_ObjectDAO::save(commitType);
}

ResultMsg M_ProjectDAO::delself(int commitType)
{
    // The models of an unsaved project would be those of no project.
    if (_ID < 1) {
        return failResult("M_ProjectDAO::delself()错误ERROR: 项目尚未保存，不能删除。");
    }
    std::list<M_EntityModelDAO*> models;
    ResultMsg rm = getEntityModelList(models);
    if (rm.rCode != RUN_SUCCESS) {
        // A listing that failed may still have appended some models; they belong to this method
        // and are freed before it returns.
        T_deletePtrList(models);
        rm.rMsg = "M_ProjectDAO::delself()错误" + rm.rMsg;
        return rm;
    }
    // The loop restores nothing: if the second of three models fails, the first is already deleted
    // and the third is never asked.
    for (M_EntityModelDAO* model : models) {
        rm = model->delself(commitType);
        if (rm.rCode != RUN_SUCCESS) {
            rm.rMsg = "M_ProjectDAO::delself()错误" + rm.rMsg;
            break;
        }
    }
    // Frees the objects in memory after success and after a break alike. rm is a separate value
    // and outlives them.
    T_deletePtrList(models);
    // For a project without models rm still holds the successful listing, so its row is deleted
    // straight away.
    return rm.rCode != RUN_SUCCESS ? rm : DAO::delself(commitType);
}

ResultMsg M_ProjectDAO::getEntityModelList(std::list<M_EntityModelDAO*>& newlist)
{
    return M_EntityModelDAO::FindByRProjectID(_ID, newlist);
}

ResultMsg M_ProjectDAO::addEntityModel(M_EntityModelDAO* model, int commitType)
{
    if (model == nullptr) {
        return failResult("ERROR: M_ProjectDAO::addEntityModel() 数据模型指针不能为NULL。");
    }
    // The null check has to come first, because the argument model->_rProjectID already reads
    // through the pointer.
    return RelationDataTool(this).add1N(model, model->_rProjectID, commitType);
}

ResultMsg M_ProjectDAO::removeEntityModel(M_EntityModelDAO* model, int commitType)
{
    if (model == nullptr) {
        return failResult("ERROR: M_ProjectDAO::removeEntityModel() 数据模型指针不能为NULL。");
    }
    return RelationDataTool(this).remove1N(model, model->_rProjectID, commitType);
}

int M_ProjectDAO::getCurrProjectID()
{
    return g_currProjectID;
}

void M_ProjectDAO::setCurrProjectID(int projectID)
{
    // The ID is stored unchecked. If no project has it, later stores of other objects still
    // succeed but return a warning in rMsg.
    g_currProjectID = projectID;
}

}  // namespace VantorSpace
