// A delete-by interface: a delete operation declared on an entity table, one
// row of "T_M_DelByInterface_2". The code generator turns it into a delete
// operation of the table's generated DAO class. Its parameter list has the
// format of a find-by interface's (M_FindByInterfaceDAO.h); it has no sort
// list.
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

/// One delete-by interface. The base _name ("MName_2") names the generated
/// operation. Finders behave as those of M_FindByInterfaceDAO.
class ZUM M_DelByInterfaceDAO : public M_TLXObjectDAO {
public:
    M_DelByInterfaceDAO();
    ~M_DelByInterfaceDAO() override;

    /// A new default interface; registered by the host as
    /// "M_DelByInterfaceDAO".
    static DAO* createObject();
    /// A new M_DelByInterfaceMapper, owned by the caller.
    Mapper* createMapper() override;

    static ResultMsg FindAll(std::list<M_DelByInterfaceDAO*>& newlist);
    /// The interface with key `id` in `pdao`; `pdao` stays as it was when
    /// there is none.
    static ResultMsg FindByID(int id, M_DelByInterfaceDAO*& pdao);
    /// The interfaces declared on entity table `tableID`.
    static ResultMsg FindByT_M_EntityTableID(int tableID,
                                             std::list<M_DelByInterfaceDAO*>& newlist);

    /// The column IDs of _paraList, one per condition, in list order (as
    /// M_FindByInterfaceDAO::getParaIDList).
    std::vector<int> getParaIDList() const;

    /// Replaces the column IDs of _paraList through `oldAndNewColIDs` in one
    /// pass (as M_FindByInterfaceDAO::rewriteColumnIDs).
    void rewriteColumnIDs(const std::map<int, int>& oldAndNewColIDs);

    int _bExport;              ///< "MBExport_2": 0 = generated without export macro
    std::string _description;  ///< "MDescription_2": free text
    std::string _paraList;     ///< "MParaList_2": conditions
    int _type;                 ///< "MType_2": kind code, stored and copied
    int _t_M_EntityTableID;    ///< "Mt_M_EntityTableID_2": the owning table
};

}  // namespace VantorSpace
