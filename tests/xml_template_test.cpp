// XML templates: their mapper, the hidden name and the finders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "M_XMLTemplateDAO.h"
#include "M_XMLTemplateMapper.h"
#include "TestSupport.h"

using namespace VantorSpace;

namespace {

// Rows go in through store() and come back through the DAO's static finders, where they are
// compared by value or by name. FindByID hands over one object that the test deletes, while the
// other finders fill a list that names() releases and empties, so one list serves several queries
// in turn. The exact results expected, above all from FindAll, require that each test starts with
// no stored templates.
class XMLTemplateTest : public vtrtest::ConfigDBTest {
protected:
    // The creation time and model ID 7 are the same for every row, so a search on either one must
    // return everything the test stored.
    int store(const std::string& name, const std::string& content, int project, int isMain)
    {
        M_XMLTemplateDAO t;
        t._name = name;
        t._createTime = "2024-10-29 14:03:07";
        t._content = content;
        t._projectID = project;
        t._modelID = 7;
        t._isMain = isMain;
        ResultMsg rm = t.save(0);
        // ASSERT_EQ needs a void function, so a failed save is only recorded here and the test
        // carries on with whatever _ID holds.
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return t._ID;
    }

    // Consumes the list: names are copied before the objects are released, and clearing it keeps
    // stale pointers away from the next finder.
    static std::vector<std::string> names(std::list<M_XMLTemplateDAO*>& list)
    {
        std::vector<std::string> out;
        for (M_XMLTemplateDAO* t : list) {
            out.push_back(t->_name);
        }
        T_deletePtrList(list);
        list.clear();
        return out;
    }
};

TEST_F(XMLTemplateTest, EveryValueSurvivesAndTheNameLivesInTheOwnMember)
{
    int id = store("main", "<a/>", 3, 1);
    M_XMLTemplateDAO* t = nullptr;
    ASSERT_EQ(M_XMLTemplateDAO::FindByID(id, t).rCode, RUN_SUCCESS);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->_ID, id);
    EXPECT_EQ(t->_name, "main");
    EXPECT_EQ(t->_createTime, "2024-10-29 14:03:07");
    EXPECT_EQ(t->_content, "<a/>");
    EXPECT_EQ(t->_projectID, 3);
    EXPECT_EQ(t->_modelID, 7);
    EXPECT_EQ(t->_isDeleted, 0);
    EXPECT_EQ(t->_isMain, 1);
    // The cast selects the base member that the derived _name hides.
    EXPECT_EQ(static_cast<DAO*>(t)->_name, "") << "the base name stays the DAO default";
    delete t;

    M_XMLTemplateMapper mapper;
    ITableData row;
    row._colNum = 3;
    // A null object must be refused with the row untouched; the preset 3 would reveal a change to
    // the column count.
    EXPECT_EQ(mapper.doSave(row, nullptr), RUN_FAIL);
    EXPECT_EQ(row._colNum, 3);
}

TEST_F(XMLTemplateTest, ContentIsFoundOnlyByItsWholeText)
{
    const std::string xml = "<root a='1' b=\"x\">中文 & 'quotes'</root>";
    store("q", xml, 0, 0);
    // This makes 100011 characters; the last case drops one, so a comparison of a shortened prefix
    // would wrongly match.
    std::string big = "<big>" + std::string(100000, 'x') + "</big>";
    store("big", big, 0, 0);
    std::list<M_XMLTemplateDAO*> list;
    struct Case {
        std::string content;
        std::vector<std::string> expected;
    } cases[] = {
        {xml, {"q"}},
        {"<root a='1'", {}},
        {big, {"big"}},
        {big.substr(0, big.size() - 1), {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(M_XMLTemplateDAO::FindByContent(c.content, list).rCode, RUN_SUCCESS);
        EXPECT_EQ(names(list), c.expected) << c.content.substr(0, 40);
    }
}

TEST_F(XMLTemplateTest, FindersByTextAndNumber)
{
    store("O'Neil", "<x/>", 0, 1);
    store("plain", "<y/>", 5, 0);
    std::list<M_XMLTemplateDAO*> list;
    // The apostrophe would end a quoted SQL literal early if it were not handled as data.
    ASSERT_EQ(M_XMLTemplateDAO::FindByName("O'Neil", list).rCode, RUN_SUCCESS);
    EXPECT_EQ(names(list), (std::vector<std::string>{"O'Neil"}));
    ASSERT_EQ(M_XMLTemplateDAO::FindByName("plai", list).rCode, RUN_SUCCESS);
    EXPECT_TRUE(names(list).empty()) << "no wildcard is added";
    // Zero is matched as an ordinary value, not as "any project", so "plain" with project 5 stays
    // out.
    ASSERT_EQ(M_XMLTemplateDAO::FindByProjectID(0, list).rCode, RUN_SUCCESS);
    EXPECT_EQ(names(list), (std::vector<std::string>{"O'Neil"}));
    ASSERT_EQ(M_XMLTemplateDAO::FindByModelID(7, list).rCode, RUN_SUCCESS);
    EXPECT_EQ(names(list).size(), 2u);
    // The list is deliberately not drained before the next query: one main row plus two undeleted
    // rows gives three entries.
    ASSERT_EQ(M_XMLTemplateDAO::FindByIsMain(1, list).rCode, RUN_SUCCESS);
    ASSERT_EQ(M_XMLTemplateDAO::FindByIsDeleted(0, list).rCode, RUN_SUCCESS);
    EXPECT_EQ(names(list), (std::vector<std::string>{"O'Neil", "O'Neil", "plain"}))
        << "finders append to the caller's list";
    ASSERT_EQ(M_XMLTemplateDAO::FindByCreateTime("2024-10-29 14:03:07", list).rCode,
              RUN_SUCCESS);
    EXPECT_EQ(names(list).size(), 2u);
    ASSERT_EQ(M_XMLTemplateDAO::FindAll(list).rCode, RUN_SUCCESS);
    EXPECT_EQ(names(list), (std::vector<std::string>{"O'Neil", "plain"}));
}

}  // namespace
