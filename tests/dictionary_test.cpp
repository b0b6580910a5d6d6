// Data dictionaries and their entries: finders, links and the deletion
// rules on codes in use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "M_EntityModelDAO.h"
#include "M_ProjectDAO.h"
#include "TestSupport.h"

using namespace VantorSpace;

namespace {

class DictionaryTest : public vtrtest::ConfigDBTest {
protected:
    void SetUp() override
    {
        vtrtest::ConfigDBTest::SetUp();
        projectTypes = dictionary("ProjectType");
        modelTypes = dictionary("ModelType");
        ASSERT_EQ(projectTypes, DICT_PROJECT_TYPES);
        ASSERT_EQ(modelTypes, DICT_MODEL_TYPES);
    }

    int dictionary(const std::string& innerName)
    {
        M_DictItemDAO d;
        d._innerName = innerName;
        d._dictName = innerName + " names";
        ResultMsg rm = d.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return d._ID;
    }

    int entry(int dict, int code, const std::string& isDefault = "")
    {
        M_DictItemDAO* d = nullptr;
        EXPECT_EQ(M_DictItemDAO::FindByID(dict, d).rCode, RUN_SUCCESS);
        EXPECT_NE(d, nullptr);
        M_DictDataDAO e;
        e._code = code;
        e._default = isDefault;
        e._showName = "code " + std::to_string(code);
        ResultMsg rm = d->addDictData(&e, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(e._rDictItemID, dict);
        delete d;
        return e._ID;
    }

    void project(int type)
    {
        M_ProjectDAO p;
        p._name = "p" + std::to_string(type);
        p._type = type;
        ASSERT_EQ(p.save(0).rCode, RUN_SUCCESS);
    }

    void model(int type)
    {
        M_EntityModelDAO m;
        m._name = "m" + std::to_string(type);
        m._type = type;
        m._version = 1;
        ASSERT_EQ(m.M_ObjectDAO::save(0).rCode, RUN_SUCCESS);
    }

    ResultMsg deleteEntry(int id)
    {
        M_DictDataDAO* e = nullptr;
        EXPECT_EQ(M_DictDataDAO::FindByID(id, e).rCode, RUN_SUCCESS);
        if (e == nullptr) {
            return failResult("entry not found");
        }
        ResultMsg rm = e->delself(0);
        delete e;
        return rm;
    }

    std::string count(const std::string& table)
    {
        return vtrtest::querySql(db, "SELECT count(*) FROM " + table);
    }

    int projectTypes = 0;
    int modelTypes = 0;
};

TEST_F(DictionaryTest, ACodeInUseCannotBeDeleted)
{
    project(3);
    model(2);
    int usedProjectType = entry(projectTypes, 3);
    int freeProjectType = entry(projectTypes, 4);
    int usedModelType = entry(modelTypes, 2);
    int freeModelType = entry(modelTypes, 5);
    int other = dictionary("Other");
    int otherEntry = entry(other, 3);

    struct Case {
        const char* what;
        int id;
        int rCode;
        std::string rMsg;
    } cases[] = {
        {"project type in use", usedProjectType, RUN_FAIL,
         "ERROR: 该项目类型编码已经被使用，不能删除！"},
        {"unused project type", freeProjectType, RUN_SUCCESS, ""},
        {"model type in use", usedModelType, RUN_FAIL,
         "ERROR: 该数据模型类型编码已经被使用，不能删除！"},
        {"unused model type", freeModelType, RUN_SUCCESS, ""},
        {"entry of another dictionary", otherEntry, RUN_SUCCESS, ""},
    };
    for (const Case& c : cases) {
        ResultMsg rm = deleteEntry(c.id);
        EXPECT_EQ(rm.rCode, c.rCode) << c.what;
        EXPECT_EQ(rm.rMsg, c.rMsg) << c.what;
    }
    EXPECT_EQ(count("T_M_DictData_2"), "2");

    // Once nobody uses the code, the entry goes.
    ASSERT_EQ(vtrtest::execSql(db, "DELETE FROM T_M_Project"), "");
    EXPECT_EQ(deleteEntry(usedProjectType).rCode, RUN_SUCCESS);
}

TEST_F(DictionaryTest, AFailedLookUpRefusesTheDeletion)
{
    int id = entry(projectTypes, 3);
    ASSERT_EQ(vtrtest::execSql(db, "ALTER TABLE T_M_Project RENAME TO T_M_Project_gone"), "");
    ResultMsg rm = deleteEntry(id);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_FALSE(rm.rMsg.empty());
    EXPECT_EQ(count("T_M_DictData_2"), "1");
}

TEST_F(DictionaryTest, ADictionaryGoesOnlyAfterAllItsEntries)
{
    model(2);
    int first = entry(modelTypes, 1);
    entry(modelTypes, 2);
    entry(modelTypes, 3);
    M_DictItemDAO* d = nullptr;
    ASSERT_EQ(M_DictItemDAO::FindByID(modelTypes, d).rCode, RUN_SUCCESS);
    ASSERT_NE(d, nullptr);
    ResultMsg rm = d->delself(0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "ERROR: 该数据模型类型编码已经被使用，不能删除！");
    EXPECT_EQ(vtrtest::querySql(db, "SELECT group_concat(MCode_2) FROM T_M_DictData_2 "
                                    "WHERE MRDictItemID_2 = 2"),
              "2,3");
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_DictData_2 WHERE id = " +
                                        std::to_string(first)),
              "0");
    EXPECT_EQ(count("T_M_DictItem_2"), "2");

    ASSERT_EQ(vtrtest::execSql(db, "DELETE FROM T_M_EntityModel"), "");
    EXPECT_EQ(d->delself(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_DictData_2 WHERE "
                                    "MRDictItemID_2 = 2"),
              "0");
    EXPECT_EQ(count("T_M_DictItem_2"), "1");
    delete d;
}

TEST_F(DictionaryTest, DeletionsThatCannotKnowTheirEntriesDeleteNothing)
{
    entry(projectTypes, 9);
    M_DictItemDAO unsaved;
    EXPECT_EQ(unsaved.delself(0).rCode, RUN_FAIL);
    M_DictItemDAO zero;
    zero._ID = 0;
    EXPECT_EQ(zero.delself(0).rCode, RUN_FAIL);

    M_DictItemDAO* d = nullptr;
    ASSERT_EQ(M_DictItemDAO::FindByID(projectTypes, d).rCode, RUN_SUCCESS);
    ASSERT_EQ(vtrtest::execSql(db, "ALTER TABLE T_M_DictData_2 RENAME TO T_M_DictData_gone"), "");
    EXPECT_EQ(d->delself(0).rCode, RUN_FAIL) << "entries that cannot be listed stay, and so does "
                                                "the dictionary";
    delete d;
    EXPECT_EQ(count("T_M_DictItem_2"), "2");
    EXPECT_EQ(count("T_M_DictData_gone"), "1");
}

TEST_F(DictionaryTest, FindByCodeLeavesTheDefaultEntryOutButPrintsIt)
{
    entry(modelTypes, 1, "TRUE");
    entry(modelTypes, 1, "true");
    entry(modelTypes, 2, "TRUE");
    std::list<M_DictDataDAO*> list;
    testing::internal::CaptureStdout();
    ASSERT_EQ(M_DictDataDAO::FindByRDictItemIDAndCode(modelTypes, 1, list).rCode, RUN_SUCCESS);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front()->_default, "true");
    EXPECT_EQ(out, "\npnewdao->_default = TRUE\n\n\npnewdao->_default = true\n\n");
    T_deletePtrList(list);
    list.clear();

    testing::internal::CaptureStdout();
    ASSERT_EQ(M_DictDataDAO::FindByRDictItemIDAndCode(modelTypes, 2, list).rCode, RUN_SUCCESS);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\npnewdao->_default = TRUE\n\n");
    EXPECT_TRUE(list.empty());
}

TEST_F(DictionaryTest, InnerNamesMatchExactly)
{
    dictionary("it's");
    dictionary("a_c");
    dictionary("50%");
    struct Case {
        const char* name;
        size_t found;
    } cases[] = {{"it's", 1}, {"a_c", 1}, {"abc", 0}, {"50%", 1}, {"5%", 0}, {"Modeltype", 0},
                 {"ModelType", 1}};
    for (const Case& c : cases) {
        std::list<M_DictItemDAO*> list;
        ASSERT_EQ(M_DictItemDAO::FindByInnerName(c.name, list).rCode, RUN_SUCCESS) << c.name;
        EXPECT_EQ(list.size(), c.found) << c.name;
        T_deletePtrList(list);
    }
}

TEST_F(DictionaryTest, EntriesJoinTheirDictionary)
{
    entry(projectTypes, 1);
    entry(projectTypes, 2);
    entry(modelTypes, 1);
    M_DictItemDAO* d = nullptr;
    ASSERT_EQ(M_DictItemDAO::FindByID(projectTypes, d).rCode, RUN_SUCCESS);
    std::list<M_DictDataDAO*> list;
    ASSERT_EQ(d->getDictDataList(list).rCode, RUN_SUCCESS);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->_code, 1);
    EXPECT_EQ(list.back()->_showName, "code 2");
    T_deletePtrList(list);
    EXPECT_EQ(d->addDictData(nullptr, 0).rCode, RUN_FAIL);
    delete d;

    M_DictItemDAO unsaved;
    M_DictDataDAO e;
    EXPECT_EQ(unsaved.addDictData(&e, 0).rCode, RUN_FAIL);
    EXPECT_EQ(e._ID, -1);
}

}  // namespace
