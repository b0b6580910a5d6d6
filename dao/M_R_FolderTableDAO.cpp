/*
 * Implements the stored link between a folder and an entity table. The finders run through a
 * TypedFinder made by relations(); searches by one value return every match, while the search by
 * folder and table also cleans up, so it can delete rows although it reads like a plain query.
 */
#include "M_R_FolderTableDAO.h"

#include "DAOFinderTools.h"
#include "M_R_FolderTableMapper.h"

namespace VantorSpace {

namespace {

TypedFinder<M_R_FolderTableDAO> relations()
{
    return TypedFinder<M_R_FolderTableDAO>("M_R_FolderTableDAO");
}

}  // namespace

M_R_FolderTableDAO::M_R_FolderTableDAO() : M_ObjectDAO(), _t_M_EntityTableID(0), _t_M_FolderID(0)
{
}

M_R_FolderTableDAO::~M_R_FolderTableDAO() {}

DAO* M_R_FolderTableDAO::createObject()
{
    return new M_R_FolderTableDAO();
}

Mapper* M_R_FolderTableDAO::createMapper()
{
    return new M_R_FolderTableMapper();
}

ResultMsg M_R_FolderTableDAO::FindAll(std::list<M_R_FolderTableDAO*>& newlist)
{
    return relations().all(newlist);
}

ResultMsg M_R_FolderTableDAO::FindByID(int id, M_R_FolderTableDAO*& pdao)
{
    return relations().byID(id, pdao);
}

ResultMsg M_R_FolderTableDAO::FindByT_M_EntityTableID(int tableID,
                                                      std::list<M_R_FolderTableDAO*>& newlist)
{
    return relations().byInt("_t_M_EntityTableID", tableID, newlist);
}

ResultMsg M_R_FolderTableDAO::FindByT_M_FolderID(int folderID,
                                                 std::list<M_R_FolderTableDAO*>& newlist)
{
    return relations().byInt("_t_M_FolderID", folderID, newlist);
}

ResultMsg M_R_FolderTableDAO::FindByFolderIDAndTableID(int folderID, int tableID,
                                                       M_R_FolderTableDAO*& pdao)
{
    std::list<M_R_FolderTableDAO*> found;
    // The lists run in parallel, one entry per condition: folder 5 and table 9 ask for
    // _t_M_FolderID 5 and _t_M_EntityTableID 9.
    ResultMsg result = relations().byAll({"_t_M_FolderID", "_t_M_EntityTableID"},
                                         {FINDER_OP_AND, FINDER_OP_AND},
                                         {finderInt(folderID), finderInt(tableID)}, found);
    // If the pair has rows with keys 4 and 7, pdao gets 4 and row 7 is deleted. The nullptr stands
    // where M_R_ModelTableDAO passes a log text.
    return keepFirstOfPair(result, found, pdao, nullptr);
}

}  // namespace VantorSpace
