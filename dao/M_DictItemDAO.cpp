/*
 * Finds dictionaries, links entries to them and deletes a dictionary together with its entries.
 * The entries are not held in the object: getDictDataList and delself look them up by the
 * dictionary's key each time, so the dictionary must be saved before its entries can be found.
 */
#include "M_DictItemDAO.h"

#include "DAOFinderTools.h"
#include "M_DictDataDAO.h"
#include "M_DictItemMapper.h"

namespace VantorSpace {

namespace {

TypedFinder<M_DictItemDAO> dictionaries()
{
    return TypedFinder<M_DictItemDAO>("M_DictItemDAO");
}

}  // namespace

M_DictItemDAO::M_DictItemDAO() : M_TLXObjectDAO(), _innerName(""), _dictName("") {}

M_DictItemDAO::~M_DictItemDAO() {}

DAO* M_DictItemDAO::createObject()
{
    return new M_DictItemDAO();
}

Mapper* M_DictItemDAO::createMapper()
{
    return new M_DictItemMapper();
}

ResultMsg M_DictItemDAO::FindAll(std::list<M_DictItemDAO*>& newlist)
{
    return dictionaries().all(newlist);
}

ResultMsg M_DictItemDAO::FindByID(int id, M_DictItemDAO*& pdao)
{
    return dictionaries().byID(id, pdao);
}

ResultMsg M_DictItemDAO::FindByInnerName(std::string innerName,
                                         std::list<M_DictItemDAO*>& newlist)
{
    return dictionaries().byAll({"_innerName"}, {FINDER_OP_AND}, {finderText(innerName)},
                                newlist);
}

ResultMsg M_DictItemDAO::addDictData(M_DictDataDAO* entry, int commitType)
{
    // Checked first because the call below already reaches into the entry for its _rDictItemID.
    if (entry == nullptr) {
        return failResult("ERROR: M_DictItemDAO::addDictData() 字典项指针不能为NULL。");
    }
    return RelationDataTool(this).add1N(entry, entry->_rDictItemID, commitType);
}

ResultMsg M_DictItemDAO::getDictDataList(std::list<M_DictDataDAO*>& newlist)
{
    return M_DictDataDAO::FindByRDictItemID(_ID, newlist);
}

ResultMsg M_DictItemDAO::delself(int commitType)
{
    // Entries of an unsaved dictionary would be those of no dictionary.
    if (_ID < 1) {
        return failResult("ERROR: M_DictItemDAO::delself() 数据字典尚未保存，不能删除。");
    }
    // A dictionary goes only after all its entries: entries that cannot be
    // listed cannot be deleted either.
    std::list<M_DictDataDAO*> entries;
    ResultMsg listed = M_DictDataDAO::FindByRDictItemID(_ID, entries);
    if (listed.rCode != RUN_SUCCESS) {
        // A failed look-up may still have put entries in the list, so they are freed on this path
        // too.
        T_deletePtrList(entries);
        return listed;
    }
    for (M_DictDataDAO* entry : entries) {
        // Goes through the entry's own check: if the second of three project types is in use, the
        // first is deleted, the second is refused, and the third and the dictionary are left
        // alone.
        ResultMsg rm = entry->delself(commitType);
        if (rm.rCode != RUN_SUCCESS) {
            T_deletePtrList(entries);
            return rm;
        }
    }
    T_deletePtrList(entries);
    // Named with its class to reach the base deletion; an unqualified call would enter this method
    // again.
    return DAO::delself(commitType);
}

}  // namespace VantorSpace
