// A find-by interface: a finder declared on an entity table, one row of
// "T_M_FindByInterface_2". The code generator turns it into a finder of the
// table's generated DAO class.
//
// Parameter list ("MParaList_2"): conditions separated by "#"; each is the
// ID of a normal column of the table in decimal, "," and the operator that
// the generated finder uses for it, optionally followed by "," and "and" or
// "or" (how the conditions are joined), as in 12,=,and#15,like.
// Sort list ("MSortAttributeList_2"): column IDs in decimal separated by ",".
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "M_TLXObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;

/// One find-by interface. The base _name ("MName_2") names the generated
/// finder. Finders return new objects that the caller owns and frees
/// (T_deletePtrList for lists); they append to the caller's list and return
/// the common library's result unchanged.
class ZUM M_FindByInterfaceDAO : public M_TLXObjectDAO {
public:
    M_FindByInterfaceDAO();
    ~M_FindByInterfaceDAO() override;

    /// A new default interface; registered by the host as
    /// "M_FindByInterfaceDAO".
    static DAO* createObject();
    /// A new M_FindByInterfaceMapper, owned by the caller.
    Mapper* createMapper() override;

    static ResultMsg FindAll(std::list<M_FindByInterfaceDAO*>& newlist);
    /// The interface with key `id` in `pdao`; `pdao` stays as it was when
    /// there is none.
    static ResultMsg FindByID(int id, M_FindByInterfaceDAO*& pdao);
    /// The interfaces declared on entity table `tableID`.
    static ResultMsg FindByT_M_EntityTableID(int tableID,
                                             std::list<M_FindByInterfaceDAO*>& newlist);

    /// The column IDs of _paraList, one per condition, in list order. Empty
    /// conditions ("##", a leading or trailing "#") are passed over; a
    /// condition whose first field is no number gives 0.
    std::vector<int> getParaIDList() const;
    /// The column IDs of _sortAttributeList in list order, duplicates kept;
    /// a piece that is no number gives 0.
    std::vector<int> getSortAttrIDList() const;

    /// Replaces, in both lists, every column ID that `oldAndNewColIDs` holds
    /// as a key by its value, all in one pass: an ID that a replacement
    /// wrote is never replaced again. IDs the map does not hold, and the rest
    /// of the text, stay as they are.
    void rewriteColumnIDs(const std::map<int, int>& oldAndNewColIDs);

    // The list formats, shared with the delete-by interface.

    /// The first field of every non-empty condition of `paraList`, as
    /// string2int reads it.
    static std::vector<int> paraListIDs(const std::string& paraList);
    /// `paraList` with the first field of each condition replaced by the
    /// new ID when it is exactly the decimal text of an old one; a condition
    /// that is only an ID (no ",") counts too.
    static std::string rewriteParaListIDs(const std::string& paraList,
                                          const std::map<int, int>& oldAndNewColIDs);
    /// `sortList` with each piece replaced by the new ID when it is exactly
    /// the decimal text of an old one.
    static std::string rewriteSortListIDs(const std::string& sortList,
                                          const std::map<int, int>& oldAndNewColIDs);

    int _bExport;                    ///< "MBExport_2": 0 = generated without export macro
    std::string _description;        ///< "MDescription_2": free text
    std::string _paraList;           ///< "MParaList_2": conditions (see above)
    std::string _sortAttributeList;  ///< "MSortAttributeList_2": sort columns
    int _sortType;                   ///< "MSortType_2": stored and copied only
    int _type;                       ///< "MType_2": kind of the generated finder
    int _t_M_EntityTableID;          ///< "Mt_M_EntityTableID_2": the owning table
};

}  // namespace VantorSpace
