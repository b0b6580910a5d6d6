/*
 * Loads dictionary entries and guards their deletion. An entry of the project-type or model-type
 * dictionary is first checked against the projects or models that carry its code, through
 * findUsers; entries of other dictionaries go straight to the base deletion. The check uses the
 * dictionary ID and code held in the object, so both must be filled before delself is called.
 */
#include "M_DictDataDAO.h"

#include <iostream>

#include "DAOFinderTools.h"
#include "M_DictDataMapper.h"
#include "M_EntityModelDAO.h"
#include "M_ProjectDAO.h"

namespace VantorSpace {

namespace {

TypedFinder<M_DictDataDAO> entries()
{
    return TypedFinder<M_DictDataDAO>("M_DictDataDAO");
}

/// Whether the objects of type `code` that `findByType` looks up exist:
/// a failed look-up is a failure, so that a code is never taken as unused
/// without knowing.
template <class T>
ResultMsg findUsers(ResultMsg (*findByType)(int, std::list<T*>&), int code, bool& used)
{
    std::list<T*> users;
    ResultMsg rm = findByType(code, users);
    used = !users.empty();
    // The users are loaded only to learn whether there is one, and are freed here whether or not
    // the look-up succeeded.
    T_deletePtrList(users);
    return rm;
}

}  // namespace

M_DictDataDAO::M_DictDataDAO()
    : M_TLXObjectDAO(), _code(0), _default(""), _internalName(""), _rDictItemID(0), _showName("")
{
}

M_DictDataDAO::~M_DictDataDAO() {}

DAO* M_DictDataDAO::createObject()
{
    return new M_DictDataDAO();
}

Mapper* M_DictDataDAO::createMapper()
{
    return new M_DictDataMapper();
}

ResultMsg M_DictDataDAO::FindAll(std::list<M_DictDataDAO*>& newlist)
{
    return entries().all(newlist);
}

ResultMsg M_DictDataDAO::FindByID(int id, M_DictDataDAO*& pdao)
{
    return entries().byID(id, pdao);
}

ResultMsg M_DictDataDAO::FindByRDictItemID(int dictItemID, std::list<M_DictDataDAO*>& newlist)
{
    return entries().byInt("_rDictItemID", dictItemID, newlist);
}

ResultMsg M_DictDataDAO::FindByRDictItemIDAndCode(int dictItemID, int code,
                                                  std::list<M_DictDataDAO*>& newlist)
{
    // Collected apart from newlist, so that the caller receives just the entries that pass the
    // filter below.
    std::list<M_DictDataDAO*> found;
    ResultMsg rm = entries().byAll({"_rDictItemID", "_code"}, {FINDER_OP_AND, FINDER_OP_AND},
                                   {finderInt(dictItemID), finderInt(code)}, found);
    for (M_DictDataDAO* entry : found) {
        std::cout << std::endl << "pnewdao->_default = " << entry->_default << std::endl
                  << std::endl;
        // The comparison is exact: an entry flagged "true" in lower case counts as an ordinary one
        // and is returned.
        if (entry->_default == "TRUE") {
            // This entry never reaches the caller, so it has to be freed here.
            delete entry;
        } else {
            newlist.push_back(entry);
        }
    }
    return rm;
}

ResultMsg M_DictDataDAO::delself(int commitType)
{
    bool used = false;
    ResultMsg lookup;
    // Set in both branches that can turn used to true, so it is not null when the refusal is
    // returned.
    const char* refusal = nullptr;
    if (_rDictItemID == DICT_PROJECT_TYPES) {
        lookup = findUsers(&M_ProjectDAO::FindByType, _code, used);
        refusal = "ERROR: 该项目类型编码已经被使用，不能删除！";
    } else if (_rDictItemID == DICT_MODEL_TYPES) {
        lookup = findUsers(&M_EntityModelDAO::FindByType, _code, used);
        refusal = "ERROR: 该数据模型类型编码已经被使用，不能删除！";
    }
    // This test must come before the one on used: a failed look-up can leave used false, and the
    // entry would then be deleted.
    if (lookup.rCode != RUN_SUCCESS) {
        return failResult("ERROR: 无法确认该类型编码是否被使用，不能删除！" + lookup.rMsg);
    }
    if (used) {
        return failResult(refusal);
    }
    return DAO::delself(commitType);
}

}  // namespace VantorSpace
