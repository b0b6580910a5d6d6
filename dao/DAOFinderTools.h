// The shape that every DAO class's static finders share: one DAOFinder call
// under the class's registered name, with the objects found handed over to
// the caller's list of the class's own pointer type.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "DAO.h"
#include "InstanceDataModel.h"
#include "LogManager.h"
#include "ResultReturnCode.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

/// Operator of a finder over one integer attribute (findByOneAttr).
inline const char* const FINDER_OP_INT = "  =  ";
/// Operator of a finder over one text attribute (findByOneAttr); the value
/// gets no wildcard, so it matches the whole text.
inline const char* const FINDER_OP_TEXT = "  like  ";
/// Operator of each condition of a finder over several attributes
/// (findByManyAndAttr), unless a class states another.
inline const char* const FINDER_OP_AND = " = ";

/// A text value as a finder takes it: in single quotes, every single quote
/// inside doubled. O'Brien becomes 'O''Brien'.
inline std::string finderText(const std::string& value)
{
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '\'';
    for (char c : value) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    quoted += '\'';
    return quoted;
}

/// An integer value as a finder takes it: decimal text.
inline std::string finderInt(int value)
{
    return StringHelper::int2String(value);
}

/// The finders of one DAO class T, registered under `className`. Each call
/// returns the common library's ResultMsg unchanged, also on failure, and
/// appends what was found to the caller's list, which keeps what it held.
/// The objects are new and belong to the caller.
template <class T>
class TypedFinder {
public:
    explicit TypedFinder(const char* className) : _className(className) {}

    /// Every object of the class, in `order` (null: the library's order).
    ResultMsg all(std::list<T*>& out, IOrderClause* order = nullptr) const
    {
        DAOFinder finder;
        std::list<DAO*> found;
        ResultMsg result = finder.findAll(_className, found, order);
        append(found, out);
        return result;
    }

    /// The object whose key is `id` in `out`; `out` stays as it was when no
    /// row matches.
    ResultMsg byID(int id, T*& out) const
    {
        DAOFinder finder;
        DAO* found = nullptr;
        ResultMsg result = finder.findByID(_className, id, found);
        if (found != nullptr) {
            T* typed = dynamic_cast<T*>(found);
            if (typed != nullptr) {
                out = typed;
            } else {
                delete found;
            }
        }
        return result;
    }

    /// Objects whose integer attribute (DAO member name) equals `value`.
    ResultMsg byInt(const char* attribute, int value, std::list<T*>& out) const
    {
        return byOne(attribute, FINDER_OP_INT, finderInt(value), out);
    }

    /// Objects whose text attribute (DAO member name) matches `value` with
    /// SQL like: no wildcard is added, but "%" and "_" inside it keep theirs.
    ResultMsg byText(const char* attribute, const std::string& value, std::list<T*>& out) const
    {
        return byOne(attribute, FINDER_OP_TEXT, finderText(value), out);
    }

    /// Objects for which every condition holds: one attribute, operator and
    /// value text (finderInt / finderText) per condition.
    ResultMsg byAll(std::vector<std::string> attributes, std::vector<std::string> operations,
                    std::vector<std::string> values, std::list<T*>& out,
                    IOrderClause* order = nullptr) const
    {
        DAOFinder finder;
        std::list<DAO*> found;
        ResultMsg result =
            finder.findByManyAndAttr(_className, attributes, operations, values, found, order);
        append(found, out);
        return result;
    }

private:
    ResultMsg byOne(const char* attribute, const char* operation, const std::string& value,
                    std::list<T*>& out) const
    {
        DAOFinder finder;
        std::list<DAO*> found;
        ResultMsg result =
            finder.findByOneAttr(_className, attribute, operation, value, found, nullptr);
        append(found, out);
        return result;
    }

    /// Hands the objects found over to `out`. The registry builds objects of
    /// the named class; one of another class cannot be handed out as T and
    /// is freed instead.
    static void append(std::list<DAO*>& found, std::list<T*>& out)
    {
        for (DAO* p : found) {
            T* typed = dynamic_cast<T*>(p);
            if (typed != nullptr) {
                out.push_back(typed);
            } else {
                delete p;
            }
        }
    }

    std::string _className;  ///< the class's name in the registry
};

/// A list of owned objects that frees them when it goes, so that every way
/// out of an operation frees what the operation loaded. Entries set to null
/// have been handed on and are passed over.
template <class T>
class OwnedList {
public:
    OwnedList() = default;
    ~OwnedList() { T_deletePtrList(items); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    std::list<T*> items;  ///< the objects, owned
};

/// One owned object, freed when it goes; null while nothing was found.
template <class T>
class OwnedPtr {
public:
    OwnedPtr() = default;
    ~OwnedPtr() { delete ptr; }
    OwnedPtr(const OwnedPtr&) = delete;
    OwnedPtr& operator=(const OwnedPtr&) = delete;

    T* ptr = nullptr;  ///< the object, owned
};

/// `rm` with `prefix` in front of its message, its code unchanged.
inline ResultMsg prefixedResult(const std::string& prefix, ResultMsg rm)
{
    rm.rMsg = prefix + rm.rMsg;
    return rm;
}

/// A failure whose message is `prefix` and the callee's message; the code
/// becomes RUN_FAIL whatever the callee gave.
inline ResultMsg failedStep(const std::string& prefix, const ResultMsg& callee)
{
    return failResult(prefix + callee.rMsg);
}

/// The run log of the system (never null).
inline LogManager& runLog()
{
    return *VantorNew::LOGGER();
}

/// A failure for a null pointer `what` given to `operation`.
inline ResultMsg nullArgument(const char* operation, const char* what)
{
    return failResult(std::string("ERROR:") + operation + "：" + what + "指针不能为NULL。");
}

/// A failure of `operation` on the object `what` that is not stored yet:
/// nothing is filed under an object without a key.
inline ResultMsg unsavedObject(const char* operation, const char* what)
{
    return failResult(std::string("ERROR:") + operation + "：" + what + "尚未保存，_ID必须大于0。");
}

/// What a finder of one relation pair found, reduced to one row: the first
/// row found goes to `out`, every further one is a duplicate and is deleted
/// with commit type 0 (with `logText` in the run log before each, when
/// given). A failed read deletes nothing and is returned; else the first
/// failed deletion is returned, and the later duplicates are still deleted.
template <class T>
ResultMsg keepFirstOfPair(ResultMsg readResult, std::list<T*>& found, T*& out,
                          const char* logText)
{
    if (readResult.rCode != RUN_SUCCESS) {
        T_deletePtrList(found);
        return readResult;
    }
    ResultMsg result = readResult;
    bool failed = false;
    for (T* relation : found) {
        if (relation == found.front()) {
            out = relation;
            continue;
        }
        if (logText != nullptr) {
            VantorNew::LOGGER()->appendMsg(logText);
        }
        const ResultMsg deleted = relation->delself(0);
        delete relation;
        if (!failed) {
            result = deleted;
            failed = deleted.rCode != RUN_SUCCESS;
        }
    }
    return result;
}

}  // namespace VantorSpace
