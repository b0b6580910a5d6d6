// The shape that every mapper shares: a fixed list of columns, each bound to
// one member of the DAO class, from which doSave fills the slots of a row
// and doLoad builds a new object. A mapper states only its table and list.
#pragma once

#include <cstddef>
#include <string>

#include "DAO.h"
#include "InstanceDataModel.h"
#include "ResultReturnCode.h"
#include "StringHelper.h"

namespace VantorSpace {

/// Columns of the meta table of DAO class T. Integer columns travel as
/// decimal text (StringHelper::int2String / string2int), text columns
/// unchanged. The key "id" is never in the list: doSave never writes it and
/// doLoad always reads it.
template <class T>
struct MapperColumns {
    /// One column: its name, its type code and the member it holds.
    struct Column {
        const char* name;       ///< column name in the meta table
        int type;               ///< COL_TYPE_INT or COL_TYPE_STRING
        int T::*number;         ///< the member of an integer column, else null
        std::string T::*text;   ///< the member of a text column, else null
    };

    /// An integer column held by `member`.
    static constexpr Column integer(const char* name, int T::*member)
    {
        return Column{name, COL_TYPE_INT, member, nullptr};
    }

    /// A text column held by `member`.
    static constexpr Column text(const char* name, std::string T::*member)
    {
        return Column{name, COL_TYPE_STRING, nullptr, member};
    }

    /// Fills `row` from `pdao`: the table name, the number of columns and
    /// slot i = column i (name, type, value). An object that is null or not
    /// a T gives RUN_FAIL and leaves `row` as it was.
    template <std::size_t N>
    static int save(const Column (&columns)[N], const std::string& table, ITableData& row,
                    DAO* pdao)
    {
        static_assert(N <= static_cast<std::size_t>(ITABLEDATA_MAX_COLS),
                      "a row holds at most ITABLEDATA_MAX_COLS columns");
        const T* object = dynamic_cast<const T*>(pdao);
        if (object == nullptr) {
            return RUN_FAIL;
        }
        row._tableInnerName = table;
        row._colNum = static_cast<int>(N);
        for (std::size_t i = 0; i < N; ++i) {
            const Column& column = columns[i];
            row._cloInnerName[i] = column.name;
            row._colType[i] = column.type;
            row._colValue[i] = column.number != nullptr
                                   ? StringHelper::int2String(object->*column.number)
                                   : object->*column.text;
        }
        return RUN_SUCCESS;
    }

    /// A new default T with _ID from "id" and every listed member from its
    /// column; a column the row lacks reads as "" and so gives 0 or "".
    /// The caller owns the object.
    template <std::size_t N>
    static DAO* load(const Column (&columns)[N], const ITableData& row)
    {
        T* object = new T();
        object->_ID = StringHelper::string2int(row.getColValue("id"));
        for (std::size_t i = 0; i < N; ++i) {
            const Column& column = columns[i];
            if (column.number != nullptr) {
                object->*column.number = StringHelper::string2int(row.getColValue(column.name));
            } else {
                object->*column.text = row.getColValue(column.name);
            }
        }
        return object;
    }
};

}  // namespace VantorSpace
