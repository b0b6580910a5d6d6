// A normal column (an attribute) of an entity table: one row of
// "T_M_NormalColumn". A column belongs to one table and, through its add and
// delete versions, to the entity model versions v with
// AddVersion <= v < DelVersion that hold that table.
#pragma once

#include <list>
#include <string>

#include "InstanceDataModel.h"
#include "M_ObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;
class M_EntityModelDAO;

/// Data type codes of M_NormalColumnDAO::_dataType. The blob types keep
/// their values apart from the row.
const int COLUMN_DATA_INT = 1;
const int COLUMN_DATA_STRING = 2;
const int COLUMN_DATA_DOUBLE = 3;
const int COLUMN_DATA_CHAR_BLOB = 4;
const int COLUMN_DATA_DOUBLE_BLOB = 5;

/// Whether a data type is one of the two blob types.
inline bool isBlobDataType(int dataType)
{
    return dataType == COLUMN_DATA_CHAR_BLOB || dataType == COLUMN_DATA_DOUBLE_BLOB;
}

/// DelVersion of a column that no model version has removed.
const int COLUMN_DEL_VERSION_NONE = 999999;

/// One column. The base _name ("Name") is the column's metadata name.
/// Finders return new objects that the caller owns and frees
/// (T_deletePtrList for lists); they append to the caller's list and return
/// the common library's result unchanged.
class ZUM M_NormalColumnDAO : public M_ObjectDAO {
public:
    M_NormalColumnDAO();
    ~M_NormalColumnDAO() override;

    /// A new default column; registered by the host as "M_NormalColumnDAO".
    static DAO* createObject();
    /// A new M_NormalColumnMapper, owned by the caller.
    Mapper* createMapper() override;

    static ResultMsg FindAll(std::list<M_NormalColumnDAO*>& newlist);
    /// The column with key `id` in `pnewdao`; `pnewdao` stays as it was
    /// when there is none.
    static ResultMsg FindByID(int id, M_NormalColumnDAO*& pnewdao);
    /// The columns of entity table `tableID`.
    static ResultMsg FindByT_M_EntityTableID(int tableID, std::list<M_NormalColumnDAO*>& newlist);

    /// Stores the column under its table, which must exist. A new column
    /// first gets its physical name, _name "_" _addVersion; a new column of
    /// a table of a data-dictionary model then gets its physical column in
    /// the configuration database at once (the table's first column creates
    /// the physical table). A stored column keeps its physical name. Logs
    /// its start and end on every path.
    ResultMsg save(int commitType = COMMIT_T_IMMEDIATELY) override;
    /// Removes the column from the version of `model` through the metadata
    /// manager and commits.
    virtual ResultMsg delFromEntityModel(M_EntityModelDAO* model);
    /// The DAO member name of a column name: "_" and the name without its
    /// first character, the new first character lower-cased ("SOrderNo"
    /// gives "_orderNo"; one character or none gives "_").
    static std::string NameToDAOAttriName(std::string name);

    // For the library's own use; not part of the host interface.

    /// The physical column of the service library that names this column:
    /// its name, physical name and data type; the rest as constructed.
    MNormalColumn physicalColumn() const;

    int _addVersion;            ///< "AddVersion": first model version holding it
    int _dataType;              ///< "DataType": COLUMN_DATA_*; 1 when new
    std::string _defaultValue;  ///< "DefaultValue": default value as text
    int _delVersion;            ///< "DelVersion": first version without it; 999999 when new
    std::string _description;   ///< "Description"
    std::string _displayName;   ///< "DisplayName": display text
    int _fkTableID;             ///< "FkTableID": referred entity table; -1 for none
    int _fkType;                ///< "FkType": stored and loaded with the row
    std::string _innerName;     ///< "InnerName": physical column name, set on first save
    int _interfaceAttrType;     ///< "InterfaceAttrType": stored and loaded with the row
    int _isAutoIncrement;       ///< "IsAutoIncrement": flag
    int _isDeleted;             ///< "IsDeleted": flag
    int _isFindKey;             ///< "IsFindKey": 1 = the generated class gets a finder
    int _isIndex;               ///< "IsIndex": flag
    int _isOnly;                ///< "IsOnly": flag
    int _isPk;                  ///< "MIsPk_2": primary-key flag
    int _maxLength;             ///< "MaxLength": 256 when new
    int _minLength;             ///< "MinLength"
    int _numLength;             ///< "NumLength": 10 when new
    int _numPresision;          ///< "NumPresision": 3 when new (the column is spelled so)
    int _t_M_EntityTableID;     ///< "T_M_EntityTableID": owning table; -1 when new
    int _t_M_EntityViewID;      ///< "T_M_EntityViewID": entity view; -1 when new
    int _version;               ///< "Version": model version stored with the column
};

}  // namespace VantorSpace
