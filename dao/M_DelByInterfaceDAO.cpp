/*
 * Finds and creates delete-by interfaces and works on the column IDs in their parameter lists. The
 * finders go through one typed finder, while the reading and rewriting of _paraList is left to
 * M_FindByInterfaceDAO, so a change to that format there changes both kinds of interface.
 */
#include "M_DelByInterfaceDAO.h"

#include "DAOFinderTools.h"
#include "M_DelByInterfaceMapper.h"
#include "M_FindByInterfaceDAO.h"

namespace VantorSpace {

namespace {

TypedFinder<M_DelByInterfaceDAO> interfaces()
{
    return TypedFinder<M_DelByInterfaceDAO>("M_DelByInterfaceDAO");
}

}  // namespace

M_DelByInterfaceDAO::M_DelByInterfaceDAO()
    : M_TLXObjectDAO(), _bExport(0), _description(""), _paraList(""), _type(0),
      _t_M_EntityTableID(0)
{
}

M_DelByInterfaceDAO::~M_DelByInterfaceDAO() {}

DAO* M_DelByInterfaceDAO::createObject()
{
    return new M_DelByInterfaceDAO();
}

Mapper* M_DelByInterfaceDAO::createMapper()
{
    return new M_DelByInterfaceMapper();
}

ResultMsg M_DelByInterfaceDAO::FindAll(std::list<M_DelByInterfaceDAO*>& newlist)
{
    return interfaces().all(newlist);
}

ResultMsg M_DelByInterfaceDAO::FindByID(int id, M_DelByInterfaceDAO*& pdao)
{
    return interfaces().byID(id, pdao);
}

ResultMsg M_DelByInterfaceDAO::FindByT_M_EntityTableID(int tableID,
                                                       std::list<M_DelByInterfaceDAO*>& newlist)
{
    // The condition names the member as text, which the compiler cannot check: renaming the member
    // means changing this string too.
    return interfaces().byInt("_t_M_EntityTableID", tableID, newlist);
}

std::vector<int> M_DelByInterfaceDAO::getParaIDList() const
{
    return M_FindByInterfaceDAO::paraListIDs(_paraList);
}

void M_DelByInterfaceDAO::rewriteColumnIDs(const std::map<int, int>& oldAndNewColIDs)
{
    // Each ID is replaced at most once: with 5 to 7 and 7 to 9 in the map, a 5 becomes 7 and not
    // 9.
    _paraList = M_FindByInterfaceDAO::rewriteParaListIDs(_paraList, oldAndNewColIDs);
}

}  // namespace VantorSpace
