// Plain value records that carry table data between mappers, DAO classes and
// the service library: rows, conditions, orders, and the descriptions of
// physical tables, physical columns and instance databases.
#pragma once

#include <string>

#include "VtrHostNames.h"

namespace VantorSpace {

const int COL_TYPE_INT = 1;     ///< an integer written as decimal text
const int COL_TYPE_STRING = 2;  ///< text, unchanged
const int COL_TYPE_DOUBLE = 3;  ///< a double as text

const int ITABLEDATA_MAX_COLS = 80;  ///< slots of one row

/// One row of a table as text: slot i holds a column name, its type and its
/// value; slots 0 to _colNum - 1 are in use (-1: not filled).
struct ITableData {
    std::string _tableInnerName;                    ///< physical table name
    std::string _cloInnerName[ITABLEDATA_MAX_COLS]; ///< column names
    int _colType[ITABLEDATA_MAX_COLS];              ///< column types (left unset)
    std::string _colValue[ITABLEDATA_MAX_COLS];     ///< column values as text
    int _colNum;                                    ///< slots in use, -1 unfilled

    ITableData() : _colNum(-1) {}

    /// Value of the first slot (of all 80) named exactly `name`, else "".
    std::string getColValue(std::string name) const
    {
        for (int i = 0; i < ITABLEDATA_MAX_COLS; ++i) {
            if (_cloInnerName[i] == name) {
                return _colValue[i];
            }
        }
        return "";
    }
};

/// One condition that selects rows: column, operator and value as text.
struct IQueryCondition {
    std::string columnInnerName;  ///< physical column name
    std::string operation;        ///< operator text
    std::string columValue;       ///< value as text
    std::string conditionExtra;   ///< reserved, never set by the system

    IQueryCondition() {}
};

/// Order of a finder's result; a null pointer in its place means no order.
struct IOrderClause {
    std::string orderType;    ///< " ASC " or " DESC "
    std::string orderColumn;  ///< column to order by

    IOrderClause() : orderType(" ASC "), orderColumn("") {}
};

/// The part that every metadata object record begins with.
struct MMetaObject {
    int objectID;             ///< reserved
    std::string name;         ///< the object's name
    int objectKind;           ///< reserved
    std::string description;  ///< reserved
    std::string displayName;  ///< reserved

    MMetaObject() : objectID(0), name(""), objectKind(0) {}
};

/// The table part of a physical table record.
struct MTablePart : MMetaObject {
    int tableKind;          ///< reserved
    int modelID;            ///< reserved
    int folderID;           ///< reserved
    int tableFlags;         ///< reserved
    std::string innerName;  ///< physical name of the table

    MTablePart() : tableKind(-1), modelID(0), folderID(0), tableFlags(0) {}
};

/// A physical table handed to the service library to create it.
struct MTable : MTablePart {
    int countKind;  ///< reserved

    MTable() : countKind(0) {}
};

/// The column part of a physical column record.
struct MColumnPart : MMetaObject {
    int columnKind;         ///< reserved
    int tableID;            ///< reserved
    int columnFlags;        ///< reserved
    std::string innerName;  ///< physical name of the column

    MColumnPart() : columnKind(0), tableID(0), columnFlags(0) {}
};

/// A physical column: name, inner name, data type, default and lengths.
struct MNormalColumn : MColumnPart {
    int fkTableID;             ///< reserved
    std::string defaultValue;  ///< default value as text
    int dataType;              ///< 1 int, 2 text, 3 double, 4/5/6 blob
    int isIndex;               ///< flag
    int isOnly;                ///< flag
    int isAutoIncrement;       ///< flag
    int maxLength;             ///< maximum text length
    int minLength;             ///< minimum text length
    int numLength;             ///< number of digits
    int numPrecision;          ///< number of decimals
    int fkType;                ///< reserved
    int interfaceAttrType;     ///< reserved
    int isDeleted;             ///< reserved
    int isFindKey;             ///< reserved
    int isPk;                  ///< reserved
    int viewID;                ///< reserved

    MNormalColumn()
        : fkTableID(-1), defaultValue(""), dataType(-1), isIndex(0), isOnly(0),
          isAutoIncrement(0), maxLength(256), minLength(0), numLength(10),
          numPrecision(3), fkType(-1), interfaceAttrType(-1), isDeleted(0),
          isFindKey(0), isPk(0), viewID(-1)
    {
    }
};

/// Identity of an instance database of an entity model version.
struct IEntityModel {
    std::string name;         ///< the model's name
    int version;              ///< the model's version
    std::string type;         ///< the model's type code as text
    std::string description;  ///< the model's description
    int reserved5;            ///< reserved
    int reserved6;            ///< reserved
    int reserved7;            ///< reserved
    std::string filePath;     ///< full path of the instance database file
    std::string reserved9;    ///< reserved
    std::string projectUID;   ///< UID of the owning project
    std::string instanceKind; ///< kind of instance, set when one is created

    IEntityModel()
        : name("new entity model"), version(0), type(""), description(""),
          reserved5(0), reserved6(0), reserved7(0)
    {
    }
};

}  // namespace VantorSpace
