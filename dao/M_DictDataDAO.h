// One entry of a data dictionary, one row of "T_M_DictData_2".
#pragma once

#include <list>
#include <string>

#include "M_TLXObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;

/// Dictionary that holds the project types.
const int DICT_PROJECT_TYPES = 1;
/// Dictionary that holds the entity-model types.
const int DICT_MODEL_TYPES = 2;

/// One coded entry. Its base _name is not stored.
class ZUM M_DictDataDAO : public M_TLXObjectDAO {
public:
    M_DictDataDAO();
    ~M_DictDataDAO() override;

    /// A new default entry; registered by the host as "M_DictDataDAO".
    static DAO* createObject();
    /// A new M_DictDataMapper, owned by the caller.
    Mapper* createMapper() override;

    /// Deletes the entry's row, unless it is a project type that a project
    /// uses or a model type that a model uses, or whether it is used cannot
    /// be told: then it is refused and the row stays.
    ResultMsg delself(int commitType = COMMIT_T_IMMEDIATELY) override;

    static ResultMsg FindAll(std::list<M_DictDataDAO*>& newlist);
    static ResultMsg FindByID(int id, M_DictDataDAO*& pdao);
    /// The entries of dictionary `dictItemID`.
    static ResultMsg FindByRDictItemID(int dictItemID, std::list<M_DictDataDAO*>& newlist);
    /// The entries of dictionary `dictItemID` with code `code`, except the
    /// dictionary's default entry; prints the default flag of every entry
    /// found on standard output.
    static ResultMsg FindByRDictItemIDAndCode(int dictItemID, int code,
                                              std::list<M_DictDataDAO*>& newlist);

    int _code;                  ///< "MCode_2": the entry's code
    std::string _default;       ///< "MDefault_2": "TRUE" marks the default entry
    std::string _internalName;  ///< "MInternalName_2"
    int _rDictItemID;           ///< "MRDictItemID_2": the owning dictionary
    std::string _showName;      ///< "MShowName_2": display text
};

}  // namespace VantorSpace
