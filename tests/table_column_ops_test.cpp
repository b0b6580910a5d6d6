// The operations that change an entity table or a normal column: physical
// names on the first save, the name rule of data-dictionary tables, adding
// columns for a model version, the physical table and columns that the
// columns of a data-dictionary model create at once, interface and scene
// links, relation columns and relation tables, and a column's removal from
// a model version.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_SceneInfoDAO.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

using Names = std::vector<std::string>;

template <class T>
Names namesOf(std::list<T*>& list)
{
    Names names;
    for (const T* p : list) {
        names.push_back(p->_name);
    }
    T_deletePtrList(list);
    list.clear();
    return names;
}

bool contains(const std::vector<std::string>& entries, const std::string& entry)
{
    for (const std::string& e : entries) {
        if (e == entry) {
            return true;
        }
    }
    return false;
}

class TableOps : public vtrtest::ModelTreeTest {
protected:
    /// The declared type of a column of a physical table in the file, ""
    /// when the table or column is missing.
    std::string physicalColumnType(const std::string& table, const std::string& column)
    {
        return vtrtest::querySql(db, "SELECT type FROM pragma_table_info('" + table +
                                         "') WHERE name = '" + column + "'");
    }

    bool physicalTableExists(const std::string& table)
    {
        return count("sqlite_master", "type = 'table' AND name = '" + table + "'") == 1;
    }

    std::unique_ptr<M_EntityTableDAO> load(int id)
    {
        M_EntityTableDAO* p = nullptr;
        M_EntityTableDAO::FindByID(id, p);
        return std::unique_ptr<M_EntityTableDAO>(p);
    }
};

}  // namespace

// ------------------------------------------------------------ table save --

TEST_F(TableOps, NewTableGetsItsPhysicalNameOnceAndKeepsIt)
{
    M_EntityTableDAO table;
    table._name = "Orders";
    table._addVersion = 3;
    ResultMsg rm = table.save(0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(table._innerName, "Orders_3");

    table._name = "Bills";
    table._addVersion = 4;
    ASSERT_EQ(table.save(0).rCode, RUN_SUCCESS);
    auto stored = load(table._ID);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->_name, "Bills");
    EXPECT_EQ(stored->_innerName, "Orders_3");

    const std::vector<std::string> log = vtrtest::runLogEntries();
    EXPECT_TRUE(contains(log, "[Msg]:[RUN]: M_EntityTableDAO::save(): tableName = Orders"));
    EXPECT_TRUE(contains(log, "[Msg]:[RUN_END]: M_EntityTableDAO::save(): tableName = Bills"));
}

TEST_F(TableOps, NewDictionaryTableLosesTheSuffixThatFilingGaveIt)
{
    struct Case {
        const char* filedAs;
        const char* innerName;
        const char* keptName;
    };
    const Case cases[] = {
        {"Area_Code_12", "Area_Code_12_1", "Area_Code"},
        {"Dict_7", "Dict_7_1", "Dict"},
        {"Area__Code_12", "Area__Code_12_1", "Area_Code"},  // runs of "_" shrink
        {"Solo", "Solo_1", ""},                             // one piece keeps nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filedAs);
        M_EntityTableDAO table;
        table._name = c.filedAs;
        table._addVersion = 1;
        table._belongToDictionaryModel = 1;
        ASSERT_EQ(table.save(0).rCode, RUN_SUCCESS);
        EXPECT_EQ(table._innerName, c.innerName);
        EXPECT_EQ(table._name, c.keptName);
    }
}

TEST_F(TableOps, StoredDictionaryTableKeepsItsStoredNameOtherTablesTakeANewOne)
{
    auto model = newModel("Codes", ENTITY_MODEL_TYPE_DICTIONARY);
    auto folder = newFolder(*model, "F");
    auto dict = newTable(*folder, "Area");
    EXPECT_EQ(dict->_name, "Area");
    EXPECT_EQ(dict->_innerName, "Area_" + std::to_string(model->_ID) + "_1");

    auto reloaded = load(dict->_ID);
    ASSERT_NE(reloaded, nullptr);
    ASSERT_TRUE(reloaded->isBelongToDictionaryModel());
    reloaded->_name = "Region";
    ASSERT_EQ(reloaded->save(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(reloaded->_name, "Area");
    EXPECT_EQ(load(dict->_ID)->_name, "Area");

    auto plainModel = newModel("Plain");
    auto plainFolder = newFolder(*plainModel, "F");
    auto plain = newTable(*plainFolder, "Area");
    plain->_name = "Region";
    ASSERT_EQ(plain->save(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(load(plain->_ID)->_name, "Region");
}

// ------------------------------------------------------------ add column --

TEST_F(TableOps, AddedColumnTakesTheModelVersionAndIsStoredUnderTheTable)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "T");

    M_NormalColumnDAO column;
    column._name = "Code";
    column._addVersion = 7;
    column._version = 9;
    const ResultMsg rm = table->addNormalColumnDAO(model.get(), &column, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(column._addVersion, model->_version);
    EXPECT_EQ(column._version, model->_version);
    EXPECT_EQ(column._t_M_EntityTableID, table->_ID);
    EXPECT_EQ(count("T_M_NormalColumn", "id = " + std::to_string(column._ID) +
                                            " AND T_M_EntityTableID = " +
                                            std::to_string(table->_ID)),
              1);
    EXPECT_TRUE(contains(vtrtest::runLogEntries(),
                         "[Msg]:[RUN]:M_EntityTableDAO::addNormalColumnDAO(): tableName = T"));
}

TEST_F(TableOps, AddColumnRefusals)
{
    auto model = newModel("M");
    auto other = newModel("Other");
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "T");

    struct Case {
        const char* name;
        M_EntityModelDAO* model;
        bool withColumn;
        const char* message;
        const char* position;
    };
    const Case cases[] = {
        {"null model", nullptr, true, "所属数据模型指针，不能为NULL。",
         "M_EntityTableDAO::addNormalColumnDAO() "},
        {"null column", model.get(), false, "待添加属性的指针，不能为NULL。",
         "M_EntityTableDAO::addNormalColumnDAO() "},
        {"model without the table", other.get(), true,
         "此数据类不属于输入的数据模型指针，请更改输入的数据模型。",
         "M_EntityTableDAO::addNormalColumnDAO()：getEntityModelOwners() "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M_NormalColumnDAO column;
        column._name = "Code";
        const ResultMsg rm = table->addNormalColumnDAO(c.model, c.withColumn ? &column : nullptr, 0);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_LT(column._ID, 1);
        const std::vector<std::string> log = vtrtest::runLogEntries();
        EXPECT_TRUE(contains(log, std::string("[ERROR Pos]: ") + c.position));
        EXPECT_TRUE(contains(log, std::string("[ERROR Msg]:") + c.message));
    }
    EXPECT_EQ(count("T_M_NormalColumn"), 0);
}

// ----------------------------------------------------------- column save --

TEST_F(TableOps, ColumnOfAnOrdinaryModelGetsItsPhysicalNameOnlyOnce)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "T");

    M_NormalColumnDAO column;
    column._name = "Code";
    column._addVersion = 2;
    column._t_M_EntityTableID = table->_ID;
    ResultMsg rm = column.save(0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(column._innerName, "Code_2");
    EXPECT_FALSE(physicalTableExists(table->_innerName));

    column._name = "Key";
    column._addVersion = 5;
    ASSERT_EQ(column.save(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT InnerName FROM T_M_NormalColumn WHERE id = " +
                                        std::to_string(column._ID)),
              "Code_2");

    const std::vector<std::string> log = vtrtest::runLogEntries();
    EXPECT_TRUE(contains(log, "[Msg]:[RUN]: M_NormalColumnDAO::save(): columnName = Code"));
    EXPECT_TRUE(contains(log, "[Msg]:[RUN_END]:M_NormalColumnDAO::save(): columnName = Key"));
}

TEST_F(TableOps, ColumnsOfADictionaryTableCreateThePhysicalTableAndColumnsAtOnce)
{
    auto model = newModel("Codes", ENTITY_MODEL_TYPE_DICTIONARY);
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "Area");
    const std::string physical = table->_innerName;
    ASSERT_FALSE(physicalTableExists(physical));

    // A blob as the first column is passed to the new table as type 6; a
    // blob added later keeps its own type. Both end as BLOB columns.
    auto first = newColumn(*table, *model, "Shape", COLUMN_DATA_DOUBLE_BLOB);
    ASSERT_TRUE(physicalTableExists(physical));
    EXPECT_EQ(physicalColumnType(physical, first->_innerName), "BLOB");
    auto code = newColumn(*table, *model, "Code", COLUMN_DATA_INT);
    auto name = newColumn(*table, *model, "Name", COLUMN_DATA_STRING);
    auto extra = newColumn(*table, *model, "Extra", COLUMN_DATA_CHAR_BLOB);
    EXPECT_EQ(physicalColumnType(physical, code->_innerName), "INTEGER");
    EXPECT_EQ(physicalColumnType(physical, name->_innerName), "TEXT");
    EXPECT_EQ(physicalColumnType(physical, extra->_innerName), "BLOB");

    // Saving a stored column again creates nothing more.
    code->_name = "Renamed";
    ASSERT_EQ(code->save(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(physicalColumnType(physical, "Renamed_1"), "");
}

TEST_F(TableOps, ColumnWithoutAStoredTableIsRefusedBeforeAnythingIsStored)
{
    struct Case {
        int tableID;
        const char* message;
        const char* position;
    };
    const Case cases[] = {
        {-1, "数据属性所属数据类的_ID必须大于0。_t_M_EntityTableID = -1",
         "M_NormalColumnDAO::save() "},
        {0, "数据属性所属数据类的_ID必须大于0。_t_M_EntityTableID = 0", "M_NormalColumnDAO::save() "},
        {4711, "数据属性所属数据类在库中未找到。_t_M_EntityTableID = 4711",
         "M_NormalColumnDAO::save():M_EntityTableDAO::FindByID() "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableID);
        M_NormalColumnDAO column;
        column._name = "Lost";
        column._t_M_EntityTableID = c.tableID;
        const ResultMsg rm = column.save(0);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_EQ(column._innerName, "");
        const std::vector<std::string> log = vtrtest::runLogEntries();
        EXPECT_TRUE(contains(log, std::string("[ERROR Pos]: ") + c.position));
        EXPECT_TRUE(contains(log, "[Msg]:[RUN_END]:M_NormalColumnDAO::save(): columnName = Lost"));
    }
    EXPECT_EQ(count("T_M_NormalColumn"), 0);
}

TEST_F(TableOps, FailedPhysicalColumnIsReturnedAndTheRowStays)
{
    auto model = newModel("Codes", ENTITY_MODEL_TYPE_DICTIONARY);
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "Area");
    auto first = newColumn(*table, *model, "Code");
    // A physical column of that name exists already, so adding it fails.
    sql("ALTER TABLE \"" + table->_innerName + "\" ADD COLUMN \"Name_1\" TEXT");

    M_NormalColumnDAO column;
    column._name = "Name";
    const ResultMsg rm = table->addNormalColumnDAO(model.get(), &column, 0);
    EXPECT_NE(rm.rCode, RUN_SUCCESS);
    EXPECT_NE(rm.rMsg.find("rdt.add1N 失败。"), std::string::npos) << rm.rMsg;
    EXPECT_GT(column._ID, 0) << "the row stays stored";
    EXPECT_EQ(count("T_M_NormalColumn", "Name = 'Name'"), 1);
    EXPECT_TRUE(contains(
        vtrtest::runLogEntries(),
        "[ERROR Pos]: M_NormalColumnDAO::save():VantorNew::getCurrVtrConfigIDM()->addNormalColumnInstance() "));
}

TEST(NameToDAOAttriName, DropsTheFirstCharacterAndLowersTheNext)
{
    const std::pair<const char*, const char*> cases[] = {
        {"SOrderNo", "_orderNo"}, {"IAge", "_age"}, {"Sx", "_x"}, {"X", "_"}, {"", "_"},
        {"S项目", "_项目"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M_NormalColumnDAO::NameToDAOAttriName(c.first), c.second) << c.first;
    }
}

// -------------------------------------------------- column removal (version) --

TEST_F(TableOps, ColumnRemovalEndsItsWindowAtTheModelVersion)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "T");
    auto column = newColumn(*table, *model, "Code");

    EXPECT_EQ(column->delFromEntityModel(nullptr).rMsg, "所属数据模型指针，不能为NULL。");
    EXPECT_EQ(vtrtest::querySql(db, "SELECT DelVersion FROM T_M_NormalColumn"), "999999");

    ResultMsg rm = column->delFromEntityModel(model.get());
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(vtrtest::querySql(db, "SELECT DelVersion FROM T_M_NormalColumn"), "1");
    std::list<M_NormalColumnDAO*> columns;
    table->getNormalColumnDAOList(model.get(), columns);
    EXPECT_TRUE(namesOf(columns).empty());

    // A removal that fails is returned although the commit after it works.
    M_EntityModelDAO gone;
    gone._ID = 4711;
    rm = column->delFromEntityModel(&gone);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("4711"), std::string::npos) << rm.rMsg;
}

// ------------------------------------------------------ interfaces, scene --

TEST_F(TableOps, InterfacesAndSceneInformationAreLinkedToTheTable)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "T");

    M_FindByInterfaceDAO find;
    M_DelByInterfaceDAO del;
    ASSERT_EQ(table->addFindByInterfaceDAO(&find, 0).rCode, RUN_SUCCESS);
    ASSERT_EQ(table->addDelByInterfaceDAO(&del, 0).rCode, RUN_SUCCESS);
    EXPECT_EQ(count("T_M_FindByInterface_2", "Mt_M_EntityTableID_2 = " + std::to_string(table->_ID)), 1);
    EXPECT_EQ(count("T_M_DelByInterface_2", "Mt_M_EntityTableID_2 = " + std::to_string(table->_ID)), 1);
    ASSERT_EQ(table->removeFindByInterfaceDAO(&find, 0).rCode, RUN_SUCCESS);
    ASSERT_EQ(table->removeDelByInterfaceDAO(&del, 0).rCode, RUN_SUCCESS);
    EXPECT_EQ(count("T_M_FindByInterface_2", "Mt_M_EntityTableID_2 = 0"), 1);
    EXPECT_EQ(count("T_M_DelByInterface_2", "Mt_M_EntityTableID_2 = 0"), 1);

    M_SceneInfoDAO scene;
    scene._parentType = 7;
    ASSERT_EQ(table->addSceneInfo(model.get(), &scene, 0).rCode, RUN_SUCCESS);
    EXPECT_EQ(count("T_M_SceneInfo_2", "MParentType_2 = 2 AND MParentID_2 = " +
                                           std::to_string(table->_ID) +
                                           " AND MEntityModelID_2 = " + std::to_string(model->_ID)),
              1);

    // Null arguments are refused, never followed.
    EXPECT_EQ(table->addFindByInterfaceDAO(nullptr, 0).rCode, RUN_FAIL);
    EXPECT_EQ(table->addDelByInterfaceDAO(nullptr, 0).rCode, RUN_FAIL);
    EXPECT_EQ(table->removeFindByInterfaceDAO(nullptr, 0).rCode, RUN_FAIL);
    EXPECT_EQ(table->removeDelByInterfaceDAO(nullptr, 0).rCode, RUN_FAIL);
    EXPECT_EQ(table->addSceneInfo(nullptr, &scene, 0).rCode, RUN_FAIL);
    EXPECT_EQ(table->addSceneInfo(model.get(), nullptr, 0).rCode, RUN_FAIL);
    std::list<M_NormalColumnDAO*> columns;
    std::list<M_EntityTableDAO*> tables;
    EXPECT_EQ(table->getRelationInfo(nullptr, columns, tables).rCode, RUN_FAIL);

    // A table not stored yet takes no interface away from its own table.
    ASSERT_EQ(table->addFindByInterfaceDAO(&find, 0).rCode, RUN_SUCCESS);
    ASSERT_EQ(table->addDelByInterfaceDAO(&del, 0).rCode, RUN_SUCCESS);
    M_EntityTableDAO unsaved;
    EXPECT_EQ(unsaved.removeFindByInterfaceDAO(&find, 0).rCode, RUN_FAIL);
    EXPECT_EQ(unsaved.removeDelByInterfaceDAO(&del, 0).rCode, RUN_FAIL);
    EXPECT_EQ(count("T_M_FindByInterface_2", "Mt_M_EntityTableID_2 = " + std::to_string(table->_ID)), 1);
    EXPECT_EQ(count("T_M_DelByInterface_2", "Mt_M_EntityTableID_2 = " + std::to_string(table->_ID)), 1);
}

// ------------------------------------------------------ relation objects --

TEST_F(TableOps, RelationTablesAndColumnsFollowTheNameRules)
{
    for (const int type : {1, ENTITY_MODEL_TYPE_DICTIONARY}) {
        SCOPED_TRACE(type);
        auto model = newModel("M" + std::to_string(type), type);
        auto folder = newFolder(*model, "F");
        // Names are stored as given (a dictionary model's filing suffix is
        // cut again), so there a relation table ends with "_Person_<model ID>".
        auto person = newTable(*folder, "Person");
        auto role = newTable(*folder, "TR_PersonRole");
        newTable(*folder, "Order_Person");
        newTable(*folder, "Order_Person_" + std::to_string(model->_ID));
        auto personal = newTable(*folder, "Personal");
        auto order = newTable(*folder, "Order");
        auto inOrder = newColumn(*order, *model, "CRPersonID");
        newColumn(*order, *model, "CRPersonIDX");
        newColumn(*role, *model, "CRPersonID");  // a relation table's own: not listed
        newColumn(*personal, *model, "crpersonid");

        std::list<M_NormalColumnDAO*> columns;
        std::list<M_EntityTableDAO*> tables;
        const ResultMsg rm = person->getRelationInfo(model.get(), columns, tables);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(namesOf(tables),
                  (Names{"TR_PersonRole", type == ENTITY_MODEL_TYPE_DICTIONARY
                                              ? "Order_Person_" + std::to_string(model->_ID)
                                              : "Order_Person"}));
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns.front()->_ID, inOrder->_ID);
        T_deletePtrList(columns);
    }
}

TEST_F(TableOps, ColumnsOfTablesTheCallerAlreadyListedAreNotRelationColumns)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto person = newTable(*folder, "Person");
    auto order = newTable(*folder, "Order");
    newColumn(*order, *model, "CRPersonID");

    std::list<M_NormalColumnDAO*> columns;
    std::list<M_EntityTableDAO*> tables;
    M_EntityTableDAO* mine = new M_EntityTableDAO();
    mine->_ID = order->_ID;
    tables.push_back(mine);
    ASSERT_EQ(person->getRelationInfo(model.get(), columns, tables).rCode, RUN_SUCCESS);
    EXPECT_TRUE(columns.empty());
    EXPECT_EQ(tables.size(), 1u);
    T_deletePtrList(tables);
}
