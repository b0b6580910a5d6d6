// Taking an entity table out of one model version: what goes with it
// (physical table, folder links, interfaces, relation columns and relation
// tables, scene information, the model link, and with the last model also
// its row, columns and base-data table), the deletion records it reports,
// what another version that still holds the table keeps, and failures
// injected through the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>

#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

std::string id(int value)
{
    return std::to_string(value);
}

/// A model version with the table Person and what depends on it: the
/// relation table TR_PersonRole, the table Order with the relation column
/// CRPersonID, a find-by and a delete-by interface on Person's column Code,
/// and a scene information placed under Person.
class Removal : public vtrtest::ModelTreeTest {
protected:
    void SetUp() override
    {
        ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        build(ENTITY_MODEL_TYPE_DICTIONARY - 1);
    }

    void build(int modelType)
    {
        model = newModel("People", modelType);
        folder = newFolder(*model, "Main");
        person = newTable(*folder, "Person");
        role = newTable(*folder, "TR_PersonRole");
        order = newTable(*folder, "Order");
        code = newColumn(*person, *model, "Code");
        relationColumn = newColumn(*order, *model, "CRPersonID");
        newColumn(*order, *model, "Amount");

        M_FindByInterfaceDAO find;
        find._paraList = id(code->_ID) + ",=";
        ASSERT_EQ(person->addFindByInterfaceDAO(&find, 0).rCode, RUN_SUCCESS);
        M_DelByInterfaceDAO del;
        del._paraList = id(code->_ID) + ",=";
        ASSERT_EQ(person->addDelByInterfaceDAO(&del, 0).rCode, RUN_SUCCESS);
        M_SceneInfoDAO scene;
        ASSERT_EQ(person->addSceneInfo(model.get(), &scene, 0).rCode, RUN_SUCCESS);
        sceneID = scene._ID;
    }

    /// The records that removing Person gives in this fixture.
    std::string personRecords() const
    {
        return "3," + id(relationColumn->_ID) + "#2," + id(role->_ID) + "#6," + id(sceneID) + "#";
    }

    bool rowExists(const std::string& table, int key)
    {
        return count(table, "id = " + id(key)) == 1;
    }

    int linksOf(const M_EntityTableDAO& table)
    {
        return count("T_M_R_ModelTable", "T_M_EntityTableID = " + id(table._ID));
    }

    std::unique_ptr<M_EntityModelDAO> model;
    std::unique_ptr<M_FolderDAO> folder;
    std::unique_ptr<M_EntityTableDAO> person, role, order;
    std::unique_ptr<M_NormalColumnDAO> code, relationColumn;
    int sceneID = 0;
};

}  // namespace

TEST_F(Removal, TableGoesWithItsDependentsAndReportsThemNestedFirst)
{
    std::string records = "9,1#";  // what the caller had stays in front
    const ResultMsg rm = person->delFromEntityModel(model.get(), records);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(records, "9,1#" + personRecords());

    // Person and its relation table are gone with their columns, links and
    // interfaces; Order stays with its own column.
    for (const M_EntityTableDAO* gone : {person.get(), role.get()}) {
        EXPECT_FALSE(rowExists("T_M_EntityTable", gone->_ID));
        EXPECT_EQ(count("T_M_R_FolderTable", "T_M_EntityTableID = " + id(gone->_ID)), 0);
        EXPECT_EQ(linksOf(*gone), 0);
    }
    EXPECT_EQ(count("T_M_NormalColumn", "T_M_EntityTableID = " + id(person->_ID)), 0);
    EXPECT_FALSE(rowExists("T_M_NormalColumn", relationColumn->_ID));
    EXPECT_EQ(count("T_M_NormalColumn", "T_M_EntityTableID = " + id(order->_ID)), 1);
    EXPECT_EQ(count("T_M_FindByInterface_2"), 0);
    EXPECT_EQ(count("T_M_DelByInterface_2"), 0);
    EXPECT_EQ(count("T_M_SceneInfo_2"), 0);
    EXPECT_TRUE(rowExists("T_M_EntityTable", order->_ID));
    EXPECT_EQ(linksOf(*order), 1);

    const std::vector<std::string> log = vtrtest::runLogEntries();
    EXPECT_NE(std::find(log.begin(), log.end(), "[Msg]:RUN:M_EntityTableDAO::delFromEntityModel()"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "[Msg]:END:M_EntityTableDAO::delFromEntityModel()"),
              log.end());
}

TEST_F(Removal, RecordsOfARelationTableComeBeforeThoseOfTheTableThatRemovedIt)
{
    // TR_PersonRole has a relation column of its own in Order.
    auto roleColumn = newColumn(*order, *model, "CRTR_PersonRoleID");
    std::string records;
    ASSERT_EQ(person->delFromEntityModel(model.get(), records).rCode, RUN_SUCCESS);
    EXPECT_EQ(records, "3," + id(roleColumn->_ID) + "#" + personRecords());
}

TEST_F(Removal, ARelationTableOfTwoTablesOfTheChainIsRemovedOnce)
{
    // Big_Order_Person ends with "_Person" and with "_Order_Person": the
    // removal of Order_Person takes it out before Person's own turn.
    auto orderPerson = newTable(*folder, "Order_Person");
    auto big = newTable(*folder, "Big_Order_Person");
    std::string records;
    const ResultMsg rm = person->delFromEntityModel(model.get(), records);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(records, "2," + id(big->_ID) + "#3," + id(relationColumn->_ID) + "#2," +
                           id(role->_ID) + "#2," + id(orderPerson->_ID) + "#6," + id(sceneID) +
                           "#");
    for (const M_EntityTableDAO* gone : {person.get(), orderPerson.get(), big.get()}) {
        EXPECT_FALSE(rowExists("T_M_EntityTable", gone->_ID)) << gone->_name;
    }
}

TEST_F(Removal, NothingToRecordLeavesTheRecordsAsTheyWere)
{
    std::string records = "keep";
    ASSERT_EQ(order->delFromEntityModel(model.get(), records).rCode, RUN_SUCCESS);
    EXPECT_EQ(records, "keep");
    EXPECT_FALSE(rowExists("T_M_EntityTable", order->_ID));
}

TEST_F(Removal, RefusedRemovalTouchesNothing)
{
    M_EntityTableDAO unsaved;
    unsaved._name = "Person";  // its relation objects would be Person's
    M_EntityModelDAO unknown;
    unknown._ID = 4711;
    struct Case {
        const char* name;
        M_EntityTableDAO* table;
        M_EntityModelDAO* model;
        const char* message;
    };
    const Case cases[] = {
        {"null model", person.get(), nullptr, "所属数据模型指针，不能为NULL。"},
        {"unsaved table", &unsaved, model.get(), "delMTableByIdFromEntityModel()失败:"},
        {"unknown model", person.get(), &unknown, "delMTableByIdFromEntityModel()失败:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string records = "x";
        const ResultMsg rm = c.table->delFromEntityModel(c.model, records);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg.compare(0, std::string(c.message).size(), c.message), 0) << rm.rMsg;
        EXPECT_EQ(records, "x");
        EXPECT_EQ(count("T_M_EntityTable"), 3);
        EXPECT_EQ(count("T_M_R_ModelTable"), 3);
        EXPECT_EQ(count("T_M_NormalColumn"), 3);
        EXPECT_EQ(count("T_M_SceneInfo_2"), 1);
        EXPECT_EQ(vtrtest::querySql(db, "SELECT DelVersion FROM T_M_EntityTable WHERE id = " +
                                            id(person->_ID)),
                  "999999");
    }
}

TEST_F(Removal, AnotherVersionKeepsTheTableAndWhatItStillHolds)
{
    // Version 2 holds the same rows: Person, TR_PersonRole and Order with
    // their columns, whose windows are still open.
    sql("UPDATE T_M_EntityModel SET IsVersionLocked = 1 WHERE id = " + id(model->_ID));
    M_EntityModelDAO second;
    second._name = model->_name;
    ASSERT_EQ(project.addEntityModel(&second, 0).rCode, RUN_SUCCESS);
    ASSERT_EQ(second._version, 2);
    for (const M_EntityTableDAO* t : {person.get(), role.get(), order.get()}) {
        M_R_ModelTableDAO link;
        link._t_M_EntityModelID = second._ID;
        link._t_M_EntityTableID = t->_ID;
        ASSERT_EQ(link.save(0).rCode, RUN_SUCCESS);
    }

    std::string records;
    const ResultMsg rm = person->delFromEntityModel(&second, records);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    // The relation column is still Order's in version 1, so it stays and is
    // not recorded; the relation table leaves version 2 only.
    EXPECT_EQ(records, "2," + id(role->_ID) + "#");
    EXPECT_TRUE(rowExists("T_M_NormalColumn", relationColumn->_ID));
    for (const M_EntityTableDAO* t : {person.get(), role.get()}) {
        EXPECT_TRUE(rowExists("T_M_EntityTable", t->_ID));
        EXPECT_EQ(count("T_M_R_ModelTable", "T_M_EntityTableID = " + id(t->_ID) +
                                                " AND T_M_EntityModelID = " + id(second._ID)),
                  0);
        EXPECT_EQ(count("T_M_R_ModelTable", "T_M_EntityTableID = " + id(t->_ID) +
                                                " AND T_M_EntityModelID = " + id(model->_ID)),
                  1);
    }
    EXPECT_EQ(count("T_M_NormalColumn", "T_M_EntityTableID = " + id(person->_ID)), 1);
    // Version 1 can still use Person's interfaces; its scene is untouched.
    EXPECT_EQ(count("T_M_FindByInterface_2"), 1);
    EXPECT_EQ(count("T_M_DelByInterface_2"), 1);
    EXPECT_EQ(count("T_M_SceneInfo_2"), 1);
    std::list<M_EntityTableDAO*> tables;
    ASSERT_EQ(model->getEntityTableList(tables).rCode, RUN_SUCCESS);
    EXPECT_EQ(tables.size(), 3u);
    T_deletePtrList(tables);
}

TEST_F(Removal, InterfacesThatNoVersionCanUseGoWithTheTable)
{
    M_FindByInterfaceDAO stale;
    stale._paraList = "4711,=";  // names a column of no version
    ASSERT_EQ(person->addFindByInterfaceDAO(&stale, 0).rCode, RUN_SUCCESS);
    std::string records;
    ASSERT_EQ(person->delFromEntityModel(model.get(), records).rCode, RUN_SUCCESS);
    EXPECT_EQ(count("T_M_FindByInterface_2"), 0);
}

/// A failure injected into one deletion of the removal of Person: the
/// trigger (table and condition of a BEFORE DELETE trigger that raises),
/// the beginning of the message that comes back, and whether this
/// removal's own records reached the caller.
struct InjectedFailure {
    const char* name;
    const char* trigger;  ///< "%p" stands for Person's key
    const char* message;
    bool ownRecords;
};

class RemovalFailure : public Removal, public ::testing::WithParamInterface<InjectedFailure> {};

TEST_P(RemovalFailure, IsReturnedWithItsStepsMessageAndUndoesNothing)
{
    const InjectedFailure& c = GetParam();
    std::string trigger = c.trigger;
    const size_t at = trigger.find("%p");
    if (at != std::string::npos) {
        trigger.replace(at, 2, id(person->_ID));
    }
    sql("CREATE TRIGGER refuse BEFORE DELETE ON " + trigger +
        " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const int linksBefore = count("T_M_R_ModelTable");

    std::string records;
    const ResultMsg rm = person->delFromEntityModel(model.get(), records);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg.compare(0, std::string(c.message).size(), c.message), 0) << rm.rMsg;
    EXPECT_EQ(records.find("6,") != std::string::npos, c.ownRecords) << records;
    EXPECT_TRUE(rowExists("T_M_EntityTable", person->_ID));
    // What went before the failure stays gone: the physical table first.
    EXPECT_EQ(vtrtest::querySql(db, "SELECT DelVersion FROM T_M_EntityTable WHERE id = " +
                                        id(person->_ID)),
              "1");
    EXPECT_LE(count("T_M_R_ModelTable"), linksBefore);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, RemovalFailure,
    ::testing::Values(
        InjectedFailure{"FolderLink", "T_M_R_FolderTable WHEN OLD.T_M_EntityTableID = %p",
                        "M_R_FolderTableDAO()->delself()失败:", false},
        InjectedFailure{"FindByInterface", "T_M_FindByInterface_2",
                        "ERROR:M_FindByInterfaceDAO()->delself()失败:", false},
        InjectedFailure{"DelByInterface", "T_M_DelByInterface_2",
                        "ERROR:M_DelByInterfaceDAO()->delself()失败:", false},
        InjectedFailure{"RelationColumn", "T_M_NormalColumn WHEN OLD.Name = 'CRPersonID'",
                        "ERROR:关系相关的M_NormalColumnDAO()->delself()失败:", false},
        InjectedFailure{"RelationTable", "T_M_EntityTable WHEN OLD.Name = 'TR_PersonRole'",
                        "ERROR:关系相关的M_EntityTableDAO()->delself()失败:错误：删除数据类自身失败。",
                        false},
        InjectedFailure{"SceneInformation", "T_M_SceneInfo_2",
                        "ERROR:M_SceneInfoDAO()->delself()失败:", false},
        InjectedFailure{"OwnColumns", "T_M_NormalColumn WHEN OLD.T_M_EntityTableID = %p",
                        "错误：删除数据属性失败。", true},
        InjectedFailure{"OwnRow", "T_M_EntityTable WHEN OLD.id = %p", "错误：删除数据类自身失败。",
                        true}),
    [](const ::testing::TestParamInfo<InjectedFailure>& info) { return info.param.name; });

class DictionaryRemoval : public Removal {
protected:
    void SetUp() override
    {
        ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        build(ENTITY_MODEL_TYPE_DICTIONARY);
    }

    bool physicalTableExists(const std::string& name)
    {
        return count("sqlite_master", "type = 'table' AND name = '" + name + "'") == 1;
    }
};

TEST_F(DictionaryRemoval, BaseDataTableGoesWithTheLastModelThatHoldsTheTable)
{
    const std::string physical = person->_innerName;
    ASSERT_TRUE(physicalTableExists(physical));
    ASSERT_TRUE(person->isBelongToDictionaryModel());

    // Held by a second model too: the base data stay for it.
    auto other = newModel("Other", ENTITY_MODEL_TYPE_DICTIONARY);
    M_R_ModelTableDAO link;
    link._t_M_EntityModelID = other->_ID;
    link._t_M_EntityTableID = person->_ID;
    ASSERT_EQ(link.save(0).rCode, RUN_SUCCESS);
    std::string records;
    ASSERT_EQ(person->delFromEntityModel(model.get(), records).rCode, RUN_SUCCESS);
    EXPECT_TRUE(physicalTableExists(physical));

    ASSERT_EQ(person->delFromEntityModel(other.get(), records).rCode, RUN_SUCCESS);
    EXPECT_FALSE(physicalTableExists(physical));
    EXPECT_FALSE(rowExists("T_M_EntityTable", person->_ID));
}

TEST_F(DictionaryRemoval, ARelationToAModelRowThatIsGoneKeepsRowAndBaseDataAlike)
{
    M_R_ModelTableDAO stale;
    stale._t_M_EntityModelID = 999;
    stale._t_M_EntityTableID = person->_ID;
    ASSERT_EQ(stale.save(0).rCode, RUN_SUCCESS);
    std::string records;
    ASSERT_EQ(person->delFromEntityModel(model.get(), records).rCode, RUN_SUCCESS);
    EXPECT_TRUE(rowExists("T_M_EntityTable", person->_ID));
    EXPECT_TRUE(physicalTableExists(person->_innerName));
}
