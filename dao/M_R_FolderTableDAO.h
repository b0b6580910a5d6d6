// A folder-table relation: files an entity table in a folder; one row of
// "T_M_R_FolderTable".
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
class ZUM M_R_FolderTableDAO : public M_ObjectDAO {
public:
    M_R_FolderTableDAO();
    ~M_R_FolderTableDAO() override;

    /// A new default relation; registered by the host as
    /// "M_R_FolderTableDAO".
    static DAO* createObject();
    /// A new M_R_FolderTableMapper, owned by the caller.
    Mapper* createMapper() override;

    static ResultMsg FindAll(std::list<M_R_FolderTableDAO*>& newlist);
    /// The relation with key `id` in `pdao`; `pdao` stays as it was when
    /// there is none.
    static ResultMsg FindByID(int id, M_R_FolderTableDAO*& pdao);
    /// The relations of entity table `tableID`.
    static ResultMsg FindByT_M_EntityTableID(int tableID,
                                             std::list<M_R_FolderTableDAO*>& newlist);
    /// The relations of folder `folderID`.
    static ResultMsg FindByT_M_FolderID(int folderID, std::list<M_R_FolderTableDAO*>& newlist);
    /// The relation of folder `folderID` and table `tableID` in `pdao` (the
    /// one with the lowest key); `pdao` stays as it was when there is none.
    /// Further rows of the same pair are duplicates and are deleted, each
    /// through its own delself with commit type 0. When a deletion fails the
    /// first failure is returned, later duplicates are still deleted, and
    /// `pdao` still gets the relation. A failed read deletes nothing.
    static ResultMsg FindByFolderIDAndTableID(int folderID, int tableID,
                                              M_R_FolderTableDAO*& pdao);

    int _t_M_EntityTableID;  ///< "T_M_EntityTableID": the table
    int _t_M_FolderID;       ///< "T_M_FolderID": the folder
};

}  // namespace VantorSpace
