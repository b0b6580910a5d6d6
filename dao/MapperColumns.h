// The shape that every mapper shares: a fixed list of columns, each bound to
// one member of the DAO class, from which doSave fills the slots of a row
// and doLoad builds a new object. A mapper states only its table and list.
#pragma once

#include <cstddef>
#include <cstring>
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
        if (inFinderOrder(columns, row)) {
            // Slot i + 1 is the first one named as column i: read it there.
            object->_ID = toInt(row._colValue[0]);
            for (std::size_t i = 0; i < N; ++i) {
                const Column& column = columns[i];
                const std::string& value = row._colValue[i + 1];
                if (column.number != nullptr) {
                    object->*column.number = toInt(value);
                } else {
                    object->*column.text = value;
                }
            }
            return object;
        }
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

private:
    /// StringHelper::string2int(text), worked out in place when the text is
    /// a plain decimal number of up to nine digits (as the finder reads an
    /// integer column).
    static int toInt(const std::string& text)
    {
        const std::size_t n = text.size();
        const std::size_t first = n > 0 && text[0] == '-' ? 1 : 0;
        if (n <= first || n - first > 9) {
            return StringHelper::string2int(text);
        }
        int value = 0;
        for (std::size_t i = first; i < n; ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned('0');
            if (digit > 9) {
                return StringHelper::string2int(text);
            }
            value = value * 10 + static_cast<int>(digit);
        }
        return first != 0 ? -value : value;
    }

    /// Whether `row` holds "id" in slot 0 and column i in slot i + 1, as the
    /// finder reads rows, with every name of `columns` once and none "id":
    /// then slot i + 1 is the first slot named as column i.
    template <std::size_t N>
    static bool inFinderOrder(const Column (&columns)[N], const ITableData& row)
    {
        if constexpr (N + 1 > static_cast<std::size_t>(ITABLEDATA_MAX_COLS)) {
            return false;
        } else {
            const std::size_t* lengths = distinctNameLengths(columns);
            if (lengths == nullptr || row._cloInnerName[0] != "id") {
                return false;
            }
            for (std::size_t i = 0; i < N; ++i) {
                const std::string& slot = row._cloInnerName[i + 1];
                if (slot.size() != lengths[i] ||
                    std::memcmp(slot.data(), columns[i].name, lengths[i]) != 0) {
                    return false;
                }
            }
            return true;
        }
    }

    /// The lengths of the names of `columns` when every name is there once
    /// and none is "id", else null; worked out once for the list of the
    /// class (any other list of as many columns, each time it is asked).
    template <std::size_t N>
    static const std::size_t* distinctNameLengths(const Column (&columns)[N])
    {
        struct Names {
            const Column* list;
            bool distinct;
            std::size_t lengths[N];
        };
        const auto workOut = [](const Column(&cs)[N], Names& names) {
            names.list = cs;
            names.distinct = true;
            for (std::size_t i = 0; i < N; ++i) {
                names.lengths[i] = std::strlen(cs[i].name);
                names.distinct = names.distinct && std::strcmp(cs[i].name, "id") != 0;
                for (std::size_t j = 0; j < i; ++j) {
                    names.distinct = names.distinct && std::strcmp(cs[i].name, cs[j].name) != 0;
                }
            }
        };
        static const Names first = [&] {
            Names names;
            workOut(columns, names);
            return names;
        }();
        const Names* names = &first;
        thread_local Names other;
        if (first.list != columns) {
            workOut(columns, other);
            names = &other;
        }
        return names->distinct ? names->lengths : nullptr;
    }
};

}  // namespace VantorSpace
