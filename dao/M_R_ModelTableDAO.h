// A model-table relation: makes an entity table part of one entity model
// version; one row of "T_M_R_ModelTable". A table related to several
// versions is shared by them.
#pragma once

#include <list>

#include "M_ObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;

/// One relation. Its base _name is not stored. Finders return new objects
/// that the caller owns and frees (T_deletePtrList for lists); the list
/// finders append to the caller's list and return the common library's
/// result unchanged.
class ZUM M_R_ModelTableDAO : public M_ObjectDAO {
public:
    M_R_ModelTableDAO();
    ~M_R_ModelTableDAO() override;

    /// A new default relation; registered by the host as
    /// "M_R_ModelTableDAO".
    static DAO* createObject();
    /// A new M_R_ModelTableMapper, owned by the caller.
    Mapper* createMapper() override;

    static ResultMsg FindAll(std::list<M_R_ModelTableDAO*>& newlist);
    /// The relation with key `id` in `pdao`; `pdao` stays as it was when
    /// there is none.
    static ResultMsg FindByID(int id, M_R_ModelTableDAO*& pdao);
    /// The relations of entity model `modelID`, given as a double and
    /// written as StringHelper::doubleTostring writes it (7.0 asks for 7).
    static ResultMsg FindByT_M_EntityModelID(double modelID,
                                             std::list<M_R_ModelTableDAO*>& newlist);
    /// The relations of entity table `tableID`.
    static ResultMsg FindByT_M_EntityTableID(int tableID,
                                             std::list<M_R_ModelTableDAO*>& newlist);
    /// The relation of model `modelID` and table `tableID` in `pdao` (the
    /// one with the lowest key); `pdao` stays as it was when there is none.
    /// Further rows of the same pair are duplicates and are deleted, each
    /// through its own delself with commit type 0 and each announced in the
    /// run log ("RUN:M_R_ModelTableDAO::FindByModelIDAndTableID:pod->delself()").
    /// When a deletion fails the first failure is returned, later duplicates
    /// are still deleted, and `pdao` still gets the relation. A failed read
    /// deletes nothing.
    static ResultMsg FindByModelIDAndTableID(int modelID, int tableID,
                                             M_R_ModelTableDAO*& pdao);

    int _t_M_EntityModelID;  ///< "T_M_EntityModelID": the model version
    int _t_M_EntityTableID;  ///< "T_M_EntityTableID": the table
};

}  // namespace VantorSpace
