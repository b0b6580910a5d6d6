// A data dictionary: a named list of coded entries, one row of
// "T_M_DictItem_2". Dictionary 1 holds the project types, dictionary 2 the
// entity-model types.
#pragma once

#include <list>
#include <string>

#include "M_TLXObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class M_DictDataDAO;
class Mapper;

/// One dictionary. Its base _name is not stored.
class ZUM M_DictItemDAO : public M_TLXObjectDAO {
public:
    M_DictItemDAO();
    ~M_DictItemDAO() override;

    /// A new default dictionary; registered by the host as "M_DictItemDAO".
    static DAO* createObject();
    /// A new M_DictItemMapper, owned by the caller.
    Mapper* createMapper() override;

    /// Deletes the entries first, each through its own delself, and then the
    /// dictionary's row. Stops at the first entry that cannot be deleted and
    /// returns its result; the dictionary and the remaining entries stay.
    /// An unsaved dictionary deletes nothing.
    ResultMsg delself(int commitType = COMMIT_T_IMMEDIATELY) override;

    static ResultMsg FindAll(std::list<M_DictItemDAO*>& newlist);
    static ResultMsg FindByID(int id, M_DictItemDAO*& pdao);
    /// The dictionaries whose inner name is exactly `innerName`.
    static ResultMsg FindByInnerName(std::string innerName, std::list<M_DictItemDAO*>& newlist);

    /// Links the entry to this dictionary and stores it.
    ResultMsg addDictData(M_DictDataDAO* entry, int commitType = COMMIT_T_IMMEDIATELY);
    /// The entries of this dictionary, appended to `newlist`.
    ResultMsg getDictDataList(std::list<M_DictDataDAO*>& newlist);

    std::string _innerName;  ///< "MInnerName_2": the name by which it is found
    std::string _dictName;   ///< "MDictName_2": display name
};

}  // namespace VantorSpace
