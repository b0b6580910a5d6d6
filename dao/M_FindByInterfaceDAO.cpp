/*
 * Finds find-by interfaces and reads or rewrites the column IDs held as text in their two lists.
 * The finders go through one typed finder, while the list code works on plain strings and needs no
 * database. Reading splits a list into numbers; rewriting walks the text piece by piece and passes
 * each ID through mappedID, so operators and separators survive. The static functions keep no
 * state, so they also serve lists that belong to other objects.
 */
#include "M_FindByInterfaceDAO.h"

#include "DAOFinderTools.h"
#include "M_FindByInterfaceMapper.h"
#include "StringHelper.h"

namespace VantorSpace {

namespace {

TypedFinder<M_FindByInterfaceDAO> interfaces()
{
    return TypedFinder<M_FindByInterfaceDAO>("M_FindByInterfaceDAO");
}

/// `field` with the new ID when it is exactly the decimal text of an old
/// one, else unchanged.
std::string mappedID(const std::string& field, const std::map<int, int>& oldAndNewColIDs)
{
    const int id = StringHelper::string2int(field);
    auto it = oldAndNewColIDs.find(id);
    // Printing the number back guards against text that only reads like a known ID. With 12 mapped
    // to 40, "12" becomes "40", but "012" stays because 12 prints as "12". In the same way a word
    // that reads as 0 is not taken for ID 0.
    if (it == oldAndNewColIDs.end() || StringHelper::int2String(id) != field) {
        return field;
    }
    return StringHelper::int2String(it->second);
}

}  // namespace

M_FindByInterfaceDAO::M_FindByInterfaceDAO()
    : M_TLXObjectDAO(), _bExport(0), _description(""), _paraList(""), _sortAttributeList(""),
      _sortType(0), _type(0), _t_M_EntityTableID(0)
{
}

M_FindByInterfaceDAO::~M_FindByInterfaceDAO() {}

DAO* M_FindByInterfaceDAO::createObject()
{
    return new M_FindByInterfaceDAO();
}

Mapper* M_FindByInterfaceDAO::createMapper()
{
    return new M_FindByInterfaceMapper();
}

ResultMsg M_FindByInterfaceDAO::FindAll(std::list<M_FindByInterfaceDAO*>& newlist)
{
    return interfaces().all(newlist);
}

ResultMsg M_FindByInterfaceDAO::FindByID(int id, M_FindByInterfaceDAO*& pdao)
{
    return interfaces().byID(id, pdao);
}

ResultMsg M_FindByInterfaceDAO::FindByT_M_EntityTableID(int tableID,
                                                        std::list<M_FindByInterfaceDAO*>& newlist)
{
    // The search key is the member name, not the column name "Mt_M_EntityTableID_2".
    return interfaces().byInt("_t_M_EntityTableID", tableID, newlist);
}

std::vector<int> M_FindByInterfaceDAO::getParaIDList() const
{
    return paraListIDs(_paraList);
}

std::vector<int> M_FindByInterfaceDAO::getSortAttrIDList() const
{
    std::vector<int> ids;
    for (const std::string& piece : StringHelper::splitString(_sortAttributeList, ",")) {
        ids.push_back(StringHelper::string2int(piece));
    }
    return ids;
}

void M_FindByInterfaceDAO::rewriteColumnIDs(const std::map<int, int>& oldAndNewColIDs)
{
    // Run this once per copied interface. With 12 to 15 and 15 to 20 in the map, one call turns 12
    // into 15, but a second call would turn that 15 into 20.
    _paraList = rewriteParaListIDs(_paraList, oldAndNewColIDs);
    _sortAttributeList = rewriteSortListIDs(_sortAttributeList, oldAndNewColIDs);
}

std::vector<int> M_FindByInterfaceDAO::paraListIDs(const std::string& paraList)
{
    std::vector<int> ids;
    for (const std::string& condition : StringHelper::splitString(paraList, "#")) {
        const std::vector<std::string> fields = StringHelper::splitString(condition, ",");
        // Calling front() on an empty vector is undefined, so a condition without fields must not
        // reach it.
        if (!fields.empty()) {
            ids.push_back(StringHelper::string2int(fields.front()));
        }
    }
    return ids;
}

std::string M_FindByInterfaceDAO::rewriteParaListIDs(const std::string& paraList,
                                                     const std::map<int, int>& oldAndNewColIDs)
{
    // Condition by condition, so that every "#" and every field but the
    // first of each condition stays exactly where it was.
    std::string out;
    size_t begin = 0;
    while (true) {
        const size_t end = paraList.find('#', begin);
        // For the last condition end is npos, and the oversized length makes substr take the rest.
        // "12,=,and#15,like" with 12 to 40 and 15 to 12 gives "40,=,and#12,like".
        const std::string condition = paraList.substr(begin, end - begin);
        const size_t comma = condition.find(',');
        out += mappedID(condition.substr(0, comma), oldAndNewColIDs);
        if (comma != std::string::npos) {
            out += condition.substr(comma);
        }
        if (end == std::string::npos) {
            return out;
        }
        out += '#';
        // After a trailing "#" begin equals the text length, which substr still accepts; the empty
        // last piece ends the loop and the "#" is kept.
        begin = end + 1;
    }
}

std::string M_FindByInterfaceDAO::rewriteSortListIDs(const std::string& sortList,
                                                     const std::map<int, int>& oldAndNewColIDs)
{
    std::string out;
    size_t begin = 0;
    while (true) {
        const size_t end = sortList.find(',', begin);
        // An empty list passes through once and stays empty, since no number prints as empty text.
        out += mappedID(sortList.substr(begin, end - begin), oldAndNewColIDs);
        if (end == std::string::npos) {
            return out;
        }
        out += ',';
        begin = end + 1;
    }
}

}  // namespace VantorSpace
