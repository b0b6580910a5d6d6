// Every registered DAO class against the catalog in a real configuration
// database: the row its mapper writes for a default object has exactly the
// columns of its meta table, in table order and with the table's types; and
// the finders of the model, folder and table records, with those they call,
// are served by indexes of the catalog.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "Mapper.h"
#include "TestSupport.h"

using namespace VantorSpace;

namespace {

struct MapperDeleter {
    void operator()(Mapper* m) const { releaseMapper(m); }
};

/// "name:type" of every column of `table` but the key, in table order, as
/// the file declares them.
std::vector<std::string> catalogColumns(const std::string& db, const std::string& table)
{
    const std::string joined = vtrtest::querySql(
        db, "SELECT group_concat(name || ':' || type, ',') FROM (SELECT name, type FROM "
            "pragma_table_info('" + table + "') WHERE name <> 'id' ORDER BY cid)");
    std::vector<std::string> out;
    size_t start = 0;
    while (!joined.empty() && start <= joined.size()) {
        size_t end = joined.find(',', start);
        if (end == std::string::npos) {
            end = joined.size();
        }
        out.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string sqlType(int typeCode)
{
    return typeCode == COL_TYPE_INT ? "INTEGER" : typeCode == COL_TYPE_STRING ? "TEXT" : "?";
}

using CatalogColumns = vtrtest::ConfigDBTest;
using CatalogIndexes = vtrtest::ConfigDBTest;

}  // namespace

TEST_F(CatalogColumns, EveryRegisteredMapperWritesExactlyItsTablesColumns)
{
    // The classes of the model, folder and table records must be among them.
    for (const char* name : {"M_EntityModelDAO", "M_FolderDAO", "M_EntityTableDAO"}) {
        EXPECT_NE(_DAOTypeObjectMap.count(name), 0u) << name << " is not registered";
    }

    for (const auto& entry : _DAOTypeObjectMap) {
        SCOPED_TRACE(entry.first);
        ASSERT_NE(entry.second, nullptr);
        std::unique_ptr<DAO> object(entry.second());
        ASSERT_NE(object, nullptr);
        std::unique_ptr<Mapper, MapperDeleter> mapper(object->createMapper());
        ASSERT_NE(mapper, nullptr);

        ITableData row;
        ASSERT_EQ(mapper->doSave(row, object.get()), RUN_SUCCESS);
        EXPECT_EQ(row._tableInnerName, mapper->_entityInnerName);
        ASSERT_GE(row._colNum, 0);

        std::vector<std::string> written;
        for (int i = 0; i < row._colNum; ++i) {
            written.push_back(row._cloInnerName[i] + ":" + sqlType(row._colType[i]));
        }
        const std::vector<std::string> declared = catalogColumns(db, mapper->_entityInnerName);
        ASSERT_FALSE(declared.empty()) << "no table " << mapper->_entityInnerName << " in the file";
        EXPECT_EQ(written, declared) << "table " << mapper->_entityInnerName;
        EXPECT_EQ(vtrtest::querySql(db, "SELECT type || pk FROM pragma_table_info('" +
                                            mapper->_entityInnerName + "') WHERE name = 'id'"),
                  "INTEGER1")
            << "the key stays the file's own";
    }
}

// A finder runs as one select of its table with one condition per attribute,
// in key order; a text finder's like without wildcards runs as "=". Each plan
// must search the table through an index, never scan it, so that a finder
// costs what it matches and not what the table holds.
TEST_F(CatalogIndexes, EveryFinderOfTheModelFolderAndTableRecordsSearchesAnIndex)
{
    struct Condition {
        const char* column;
        const char* op;
    };
    struct FinderQuery {
        const char* finder;
        const char* table;
        std::vector<Condition> conditions;
    };
    const FinderQuery queries[] = {
        {"EntityModel FindByID", "T_M_EntityModel", {{"id", "="}}},
        {"EntityModel FindByName", "T_M_EntityModel", {{"Name", "="}}},
        {"EntityModel FindByRProjectID", "T_M_EntityModel", {{"RProjectID", "="}}},
        {"EntityModel FindByType", "T_M_EntityModel", {{"Type", "="}}},
        {"EntityModel FindByRProjectIDAndName", "T_M_EntityModel",
         {{"RProjectID", "="}, {"Name", "="}}},
        {"EntityModel FindByRProjectIDAndNameAndVersion", "T_M_EntityModel",
         {{"RProjectID", "="}, {"Name", "="}, {"Version", "="}}},
        {"Folder FindByID", "T_M_Folder", {{"id", "="}}},
        {"Folder FindByEntityModelID", "T_M_Folder", {{"T_M_EntityModelID", "="}}},
        {"Folder FindByEntityModelIDAndFolderType", "T_M_Folder",
         {{"T_M_EntityModelID", "="}, {"FolderType", "="}}},
        {"Folder FindByParentFolderID", "T_M_Folder", {{"T_M_FolderID", "="}}},
        {"Folder FindRootFolderByEntityModelID", "T_M_Folder",
         {{"T_M_EntityModelID", "="}, {"T_M_FolderID", "<="}}},
        {"EntityTable FindByID", "T_M_EntityTable", {{"id", "="}}},
        // What the navigation members call.
        {"Project FindByID", "T_M_Project", {{"id", "="}}},
        {"R_ModelTable FindByT_M_EntityModelID", "T_M_R_ModelTable",
         {{"T_M_EntityModelID", "="}}},
        {"R_ModelTable FindByT_M_EntityTableID", "T_M_R_ModelTable",
         {{"T_M_EntityTableID", "="}}},
        {"R_FolderTable FindByT_M_FolderID", "T_M_R_FolderTable", {{"T_M_FolderID", "="}}},
        {"R_FolderTable FindByT_M_EntityTableID", "T_M_R_FolderTable",
         {{"T_M_EntityTableID", "="}}},
        {"NormalColumn FindByT_M_EntityTableID", "T_M_NormalColumn",
         {{"T_M_EntityTableID", "="}}},
        {"SceneInfo FindByParentTypeAndParentID", "T_M_SceneInfo_2",
         {{"MParentType_2", "="}, {"MParentID_2", "="}}},
        {"SceneInfo FindByModelIDAndParentTypeAndParentID", "T_M_SceneInfo_2",
         {{"MEntityModelID_2", "="}, {"MParentType_2", "="}, {"MParentID_2", "="}}},
        {"FindByInterface FindByT_M_EntityTableID", "T_M_FindByInterface_2",
         {{"Mt_M_EntityTableID_2", "="}}},
        {"DelByInterface FindByT_M_EntityTableID", "T_M_DelByInterface_2",
         {{"Mt_M_EntityTableID_2", "="}}},
    };
    for (const FinderQuery& q : queries) {
        SCOPED_TRACE(q.finder);
        std::string where;
        for (const Condition& c : q.conditions) {
            where += std::string(where.empty() ? " WHERE " : " AND ") + "\"" + c.column + "\" " +
                     c.op + " ?";
        }
        const std::string plan = vtrtest::queryPlan(
            db, std::string("SELECT * FROM \"") + q.table + "\"" + where + " ORDER BY \"id\" ASC");
        EXPECT_NE(plan.find("SEARCH " + std::string(q.table)), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
    }
}
