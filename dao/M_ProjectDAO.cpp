#include "M_ProjectDAO.h"

#include "DAOFinderTools.h"
#include "M_ProjectMapper.h"

namespace VantorSpace {

namespace {

/// The current project of the process; -1 while none is set.
int g_currProjectID = -1;

TypedFinder<M_ProjectDAO> projects()
{
    return TypedFinder<M_ProjectDAO>("M_ProjectDAO");
}

}  // namespace

M_ProjectDAO::M_ProjectDAO()
    : M_ObjectDAO(), _author(""), _createTime(""), _focus(0), _openTime(""), _type(0), _uID(""),
      _updateTime("")
{
    _name = "";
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

int M_ProjectDAO::getCurrProjectID()
{
    return g_currProjectID;
}

void M_ProjectDAO::setCurrProjectID(int projectID)
{
    g_currProjectID = projectID;
}

}  // namespace VantorSpace
