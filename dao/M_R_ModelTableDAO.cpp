/*
 * Implements the stored link between an entity model version and an entity table. Most searches go
 * through the TypedFinder made by relations(); the search by model takes a double and therefore
 * calls DAOFinder itself and sorts the results by type. The search by model and table also removes
 * duplicate rows, so it can change the database.
 */
#include "M_R_ModelTableDAO.h"

#include "DAOFinderTools.h"
#include "LogManager.h"
#include "M_R_ModelTableMapper.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

TypedFinder<M_R_ModelTableDAO> relations()
{
    return TypedFinder<M_R_ModelTableDAO>("M_R_ModelTableDAO");
}

}  // namespace

M_R_ModelTableDAO::M_R_ModelTableDAO() : M_ObjectDAO(), _t_M_EntityModelID(0), _t_M_EntityTableID(0)
{
}

M_R_ModelTableDAO::~M_R_ModelTableDAO() {}

DAO* M_R_ModelTableDAO::createObject()
{
    return new M_R_ModelTableDAO();
}

Mapper* M_R_ModelTableDAO::createMapper()
{
    return new M_R_ModelTableMapper();
}

ResultMsg M_R_ModelTableDAO::FindAll(std::list<M_R_ModelTableDAO*>& newlist)
{
    return relations().all(newlist);
}

ResultMsg M_R_ModelTableDAO::FindByID(int id, M_R_ModelTableDAO*& pdao)
{
    return relations().byID(id, pdao);
}

ResultMsg M_R_ModelTableDAO::FindByT_M_EntityModelID(double modelID,
                                                     std::list<M_R_ModelTableDAO*>& newlist)
{
    // The one finder whose value is no int: TypedFinder takes ints and text
    // only, so the call and the hand-over are made here.
    DAOFinder finder;
    std::list<DAO*> found;
    // The value travels as text but is compared as an integer, because the member behind the
    // attribute is an int.
    const ResultMsg result =
        finder.findByOneAttr("M_R_ModelTableDAO", "_t_M_EntityModelID", FINDER_OP_INT,
                             StringHelper::doubleTostring(modelID), found, nullptr);
    // This runs whatever the result code is, so objects delivered before a failure also reach the
    // caller, who has to free them.
    for (DAO* p : found) {
        auto* relation = dynamic_cast<M_R_ModelTableDAO*>(p);
        if (relation != nullptr) {
            newlist.push_back(relation);
        } else {
            // An object of another class cannot go into the typed list and would have no owner
            // left, so it is freed here. For a null entry the delete does nothing.
            delete p;
        }
    }
    return result;
}

ResultMsg M_R_ModelTableDAO::FindByT_M_EntityTableID(int tableID,
                                                     std::list<M_R_ModelTableDAO*>& newlist)
{
    return relations().byInt("_t_M_EntityTableID", tableID, newlist);
}

ResultMsg M_R_ModelTableDAO::FindByModelIDAndTableID(int modelID, int tableID,
                                                     M_R_ModelTableDAO*& pdao)
{
    std::list<M_R_ModelTableDAO*> found;
    ResultMsg result = relations().byAll({"_t_M_EntityModelID", "_t_M_EntityTableID"},
                                         {FINDER_OP_AND, FINDER_OP_AND},
                                         {finderInt(modelID), finderInt(tableID)}, found);
    // With rows 4 and 7 for one pair, row 4 is returned and row 7 deleted; the text is what the
    // run log gets for each deletion.
    return keepFirstOfPair(result, found, pdao,
                           "RUN:M_R_ModelTableDAO::FindByModelIDAndTableID:pod->delself()");
}

}  // namespace VantorSpace
