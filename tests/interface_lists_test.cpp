// The parameter and sort lists of find-by and delete-by interfaces: the
// readers that take the column IDs out of them, and the rewriting of those
// IDs when the columns get new ones.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "TestSupport.h"

using namespace VantorSpace;

namespace {

// Turns a list of IDs into text such as "{12,15}", or "{}" when it is empty, so that a reader's
// result and the expected IDs are compared, and printed on a mismatch, as plain strings.
std::string show(const std::vector<int>& ids)
{
    std::string out = "{";
    for (size_t i = 0; i < ids.size(); ++i) {
        // The comma goes in front of each ID except the first, so there is none to trim at the
        // end.
        out += (i ? "," : "") + std::to_string(ids[i]);
    }
    return out + "}";
}

}  // namespace

// Each row gives a parameter list and the IDs expected from it. "12,=,and#15,like" has two
// conditions split at "#", and the first comma piece of each is its column ID, so 12 and 15 come
// out.
TEST(InterfaceListReaders, TakeTheColumnIDsOutOfBothKindsOfParameterList)
{
    struct Case {
        const char* paraList;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"12,=,and#15,like", {12, 15}},
        {"", {}},
        {"7", {7}},                       // a condition without operator
        {"##", {}},                       // empty conditions are passed over
        {"#12,=#", {12}},                 // so are a leading and a trailing "#"
        {"3,<#3,>", {3, 3}},              // duplicates and order kept
        {"abc,=#9,=", {0, 9}},            // a first field that is no number gives 0
        {",=#4,=", {0, 4}},               // an empty first field: "=" is the first piece
        {",#4,=", {4}},                   // a condition of separators only gives nothing
        {" 5,=", {5}},                    // read as string2int reads it
        {"-3,=", {-3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("paraList \"") + c.paraList + "\"");
        M_FindByInterfaceDAO findBy;
        findBy._paraList = c.paraList;
        EXPECT_EQ(show(findBy.getParaIDList()), show(c.ids));
        EXPECT_EQ(findBy._paraList, c.paraList) << "the reader changes nothing";

        // The delete-by class gets the same text, so the two readers have to agree on each row,
        // odd input included.
        M_DelByInterfaceDAO delBy;
        delBy._paraList = c.paraList;
        EXPECT_EQ(show(delBy.getParaIDList()), show(c.ids));
    }
}

// The sort list is a plain comma list without conditions. Empty pieces are dropped, so ",5,,6,"
// gives 5 and 6, while a piece that is no number counts as 0 and a repeated ID stays in its place.
TEST(InterfaceListReaders, TakeTheColumnIDsOutOfTheSortList)
{
    struct Case {
        const char* sortList;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"3,8,3", {3, 8, 3}},
        {"", {}},
        {",", {}},
        {"5", {5}},
        {",5,,6,", {5, 6}},
        {"x,6", {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("sortList \"") + c.sortList + "\"");
        M_FindByInterfaceDAO findBy;
        findBy._sortAttributeList = c.sortList;
        EXPECT_EQ(show(findBy.getSortAttrIDList()), show(c.ids));
        EXPECT_EQ(findBy._sortAttributeList, c.sortList);
    }
}

// The map goes from old ID to new ID, and each ID in a list is looked up once. With 1 to 2 and 2
// to 3, "1,=#2,like" becomes "2,=#3,like"; applying the map entry by entry to the whole text would
// turn the first ID into 3 as well.
TEST(InterfaceListRewriting, ReplacesEachOldIDByItsNewOneInOnePass)
{
    struct Case {
        const char* name;
        std::map<int, int> ids;
        const char* paraBefore;
        const char* paraAfter;
        const char* sortBefore;
        const char* sortAfter;
    };
    // Several rows rule out plain text replacement. Replacing 1 by 9 inside "12" would give 92,
    // and in "2,1,and#1,1" only the leading piece of a condition is an ID, so the operator 1
    // stays. In "3,3,3" neighbours share a comma, so a search for ",3," that goes on behind its
    // last match would miss one.
    const Case cases[] = {
        {"columns 12 and 13 became 40 and 41",
         {{12, 40}, {13, 41}}, "12,=,and#13,>", "40,=,and#41,>", "13,12", "41,40"},
        {"a new ID that is an old one is not replaced again",
         {{1, 2}, {2, 3}}, "1,=#2,like", "2,=#3,like", "1,2", "2,3"},
        {"swapped IDs", {{5, 6}, {6, 5}}, "5,=,and#6,=", "6,=,and#5,=", "6,5", "5,6"},
        {"a condition that is only an ID", {{7, 70}}, "7", "70", "7", "70"},
        {"an ID only as a prefix of another is left", {{1, 9}}, "12,=#1,=", "12,=#9,=",
         "12,1,21", "12,9,21"},
        {"adjacent equal sort IDs", {{3, 30}}, "3,=#3,<", "30,=#30,<", "3,3,3", "30,30,30"},
        {"IDs the map lacks stay", {{4, 44}}, "8,=#4,=", "8,=#44,=", "8,4", "8,44"},
        {"operators that hold digits stay", {{1, 5}}, "2,1,and#1,1", "2,1,and#5,1", "", ""},
        {"empty conditions and pieces stay where they were", {{4, 44}}, "#4,=##4", "#44,=##44",
         ",4,,4,", ",44,,44,"},
        {"empty lists", {{1, 2}}, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M_FindByInterfaceDAO findBy;
        findBy._paraList = c.paraBefore;
        findBy._sortAttributeList = c.sortBefore;
        // One call rewrites both lists of a find-by interface; for a delete-by interface only the
        // parameter list is compared.
        findBy.rewriteColumnIDs(c.ids);
        EXPECT_EQ(findBy._paraList, c.paraAfter);
        EXPECT_EQ(findBy._sortAttributeList, c.sortAfter);

        M_DelByInterfaceDAO delBy;
        delBy._paraList = c.paraBefore;
        delBy.rewriteColumnIDs(c.ids);
        EXPECT_EQ(delBy._paraList, c.paraAfter);
    }
}

// ------------------------------------------------------------------ finders --

namespace {

class InterfaceFinders : public vtrtest::ConfigDBTest {
protected:
    // Stores one interface of either class for the given table and returns its new key. The check
    // is an EXPECT because a fatal gtest assertion cannot be used in a function that returns a
    // value.
    template <class T>
    int store(const std::string& name, int tableID)
    {
        T i;
        i._name = name;
        i._paraList = "1,=";
        i._t_M_EntityTableID = tableID;
        ResultMsg rm = i.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return i._ID;
    }

    // Collects the names and then deletes the objects, so the list may hold heap objects only. It
    // is left empty and can be passed to the next finder.
    template <class T>
    static std::vector<std::string> namesOf(std::list<T*>& list)
    {
        std::vector<std::string> out;
        for (T* p : list) {
            out.push_back(p->_name);
        }
        T_deletePtrList(list);
        list.clear();
        return out;
    }
};

}  // namespace

// The table IDs 5, 15 and 50 share a digit, so a finder that compared parts of the text instead of
// the whole number would return f15 or d50 too.
TEST_F(InterfaceFinders, FindTheInterfacesOfExactlyOneTableInKeyOrder)
{
    store<M_FindByInterfaceDAO>("f1", 5);
    store<M_FindByInterfaceDAO>("f15", 15);
    store<M_FindByInterfaceDAO>("f4", 4);
    store<M_FindByInterfaceDAO>("f2", 5);
    store<M_DelByInterfaceDAO>("d1", 5);
    store<M_DelByInterfaceDAO>("d50", 50);
    store<M_DelByInterfaceDAO>("d2", 5);

    std::list<M_FindByInterfaceDAO*> findBy;
    M_FindByInterfaceDAO kept;
    findBy.push_back(&kept);  // the caller's entries stay in front
    ResultMsg rm = M_FindByInterfaceDAO::FindByT_M_EntityTableID(5, findBy);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_EQ(findBy.size(), 3u);
    EXPECT_EQ(findBy.front(), &kept);
    // The entry in front is a local object and must leave the list before namesOf deletes what is
    // in it.
    findBy.pop_front();
    EXPECT_EQ(namesOf(findBy), (std::vector<std::string>{"f1", "f2"}));

    std::list<M_DelByInterfaceDAO*> delBy;
    rm = M_DelByInterfaceDAO::FindByT_M_EntityTableID(5, delBy);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(namesOf(delBy), (std::vector<std::string>{"d1", "d2"}));

    // A table without interfaces is a success with nothing added, not an error.
    rm = M_DelByInterfaceDAO::FindByT_M_EntityTableID(99, delBy);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_TRUE(delBy.empty());

    // f4 was stored before f2, so this order follows the keys and not the names or the table IDs.
    rm = M_FindByInterfaceDAO::FindAll(findBy);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(namesOf(findBy), (std::vector<std::string>{"f1", "f15", "f4", "f2"}));
    rm = M_DelByInterfaceDAO::FindAll(delBy);
    EXPECT_EQ(namesOf(delBy), (std::vector<std::string>{"d1", "d50", "d2"}));
}
