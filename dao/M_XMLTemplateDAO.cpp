/*
 * Creates XML templates and finds them by one attribute at a time. Each finder hands its single
 * condition to a TypedFinder, which builds the results through the class registered under the same
 * name. Text attributes go through byText and integer ones through byInt, so a new finder must
 * pick the call that fits its member's type.
 */
#include "M_XMLTemplateDAO.h"

#include "DAOFinderTools.h"
#include "M_XMLTemplateMapper.h"

namespace VantorSpace {

namespace {

TypedFinder<M_XMLTemplateDAO> templates()
{
    return TypedFinder<M_XMLTemplateDAO>("M_XMLTemplateDAO");
}

}  // namespace

// The _name set here is the class's own member, not DAO::_name.
M_XMLTemplateDAO::M_XMLTemplateDAO()
    : M_ObjectDAO(), _name(""), _createTime(""), _content(""), _projectID(0), _modelID(0),
      _isDeleted(0), _isMain(0)
{
}

M_XMLTemplateDAO::~M_XMLTemplateDAO() {}

DAO* M_XMLTemplateDAO::createObject()
{
    return new M_XMLTemplateDAO();
}

Mapper* M_XMLTemplateDAO::createMapper()
{
    return new M_XMLTemplateMapper();
}

ResultMsg M_XMLTemplateDAO::FindAll(std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().all(newlist);
}

ResultMsg M_XMLTemplateDAO::FindByID(int id, M_XMLTemplateDAO*& pdao)
{
    return templates().byID(id, pdao);
}

// The argument is a pattern for like, so the comparison follows the database's like rules rather
// than strict equality.
ResultMsg M_XMLTemplateDAO::FindByName(std::string name, std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().byText("_name", name, newlist);
}

ResultMsg M_XMLTemplateDAO::FindByCreateTime(std::string createTime,
                                             std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().byText("_createTime", createTime, newlist);
}

ResultMsg M_XMLTemplateDAO::FindByContent(std::string content,
                                          std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().byText("_content", content, newlist);
}

ResultMsg M_XMLTemplateDAO::FindByProjectID(int projectID, std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().byInt("_projectID", projectID, newlist);
}

ResultMsg M_XMLTemplateDAO::FindByModelID(int modelID, std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().byInt("_modelID", modelID, newlist);
}

// The other finders pass no condition on this flag, so a caller who wants only templates that are
// not deleted must filter their results or start from this finder with 0.
ResultMsg M_XMLTemplateDAO::FindByIsDeleted(int isDeleted, std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().byInt("_isDeleted", isDeleted, newlist);
}

ResultMsg M_XMLTemplateDAO::FindByIsMain(int isMain, std::list<M_XMLTemplateDAO*>& newlist)
{
    return templates().byInt("_isMain", isMain, newlist);
}

}  // namespace VantorSpace
