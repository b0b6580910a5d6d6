// Values that SQLite will not hold and updates that would move a row onto
// another key: the service reports them as failures and leaves what is stored.
//
// Every connection of this test binary, the library's own among them, is
// opened with a small length limit (an automatic extension of the shared
// SQLite library), so that "too big" needs no large memory.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "DataManager.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrSession.h"

using namespace VantorSpace;

namespace {

using vtrtest::column;

/// The largest string or blob, in bytes, on every connection of the binary.
constexpr int kLengthLimit = 1 << 16;

int limitLength(sqlite3* db, char** /*error*/, const sqlite3_api_routines* /*api*/)
{
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLengthLimit);
    return SQLITE_OK;
}

const bool kLimitRegistered =
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(limitLength)) == SQLITE_OK;

const char* const kTooBig = "ERROR: string or blob too big";

class LimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kLimitRegistered);
        db = dir.file("config.db");
        ASSERT_EQ(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
        ResultMsg rm = VtrService::instance()->createSession(db, session);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        ASSERT_EQ(session->createInstanceDataManager(idm, 1).rCode, RUN_SUCCESS);
        MTable t;
        t.name = "item";
        t.innerName = "U_Item_1";
        ASSERT_EQ(idm->addMTableInstance(t, {column("Name_1", 2), column("Curve_1", 5)}).rCode,
                  RUN_SUCCESS);
        // The limit holds on the file's connections.
        ASSERT_NE(vtrtest::execSql(db, "SELECT zeroblob(" + std::to_string(kLengthLimit + 1) + ")"),
                  "");
    }
    void TearDown() override
    {
        delete idm;
        delete session;
    }

    /// A row of the item table with the slots and values given.
    static ITableData row(const std::vector<std::pair<std::string, std::string>>& slots)
    {
        ITableData r;
        r._tableInnerName = "U_Item_1";
        r._colNum = static_cast<int>(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            r._cloInnerName[i] = slots[i].first;
            r._colType[i] = 2;
            r._colValue[i] = slots[i].second;
        }
        return r;
    }
    static IQueryCondition cond(const std::string& col, const std::string& value)
    {
        IQueryCondition c;
        c.columnInnerName = col;
        c.operation = "=";
        c.columValue = value;
        return c;
    }
    int add(const std::string& name)
    {
        int id = 0;
        ResultMsg rm = idm->insertRow(row({{"Name_1", name}}), id);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return id;
    }
    /// Every row of the file as "id|Name_1", in key order.
    std::string stored()
    {
        return vtrtest::querySql(db, "SELECT group_concat(id || '|' || ifnull(Name_1, 'NULL'), ';') "
                                     "FROM (SELECT * FROM U_Item_1 ORDER BY id)");
    }
    /// The blob of row `id` as the manager reads it back.
    std::vector<double> curve(int id)
    {
        double* data = nullptr;
        int size = -1;
        ResultMsg rm = idm->getIBlobTableData("U_Item_1", "Curve_1", id, data, size);
        std::unique_ptr<double[]> owned(data);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return data ? std::vector<double>(data, data + size) : std::vector<double>();
    }

    vtrtest::TempDir dir;
    std::string db;
    VtrSession* session = nullptr;
    InstanceDataManager* idm = nullptr;
};

TEST_F(LimitsTest, ABlobThatCannotBeStoredIsRefusedAndTheStoredOneStays)
{
    const int id = add("ann");
    const std::vector<double> kept = {1.5, -2.25, 1e300};
    std::vector<double> data = kept;
    ASSERT_EQ(idm->updateIBlobTableData("U_Item_1", "Curve_1", data.data(), 3, id).rCode,
              RUN_SUCCESS);

    // One buffer of one double past the limit; the larger counts claim far
    // more than it holds and must be refused before anything is read.
    std::vector<double> big(kLengthLimit / sizeof(double) + 1, 0.5);
    const struct {
        const char* what;
        int size;
    } cases[] = {
        {"one double past the length limit", static_cast<int>(big.size())},
        {"2 GiB exactly", INT_MAX / 8 + 1},
        {"4 GiB and 16 bytes (16 bytes in 32 bits)", (1 << 29) + 2},
        {"the largest count", INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResultMsg rm = idm->updateIBlobTableData("U_Item_1", "Curve_1", big.data(), c.size, id);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, kTooBig);
        EXPECT_EQ(curve(id), kept);
    }

    // A blob within the limit still goes in whole.
    std::vector<double> fits(kLengthLimit / sizeof(double) - 64, 0.25);
    ResultMsg rm =
        idm->updateIBlobTableData("U_Item_1", "Curve_1", fits.data(), static_cast<int>(fits.size()), id);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(curve(id), fits);
}

TEST_F(LimitsTest, ATextThatCannotBeBoundFailsTheCallAndWritesNothing)
{
    const int id = add("ann");
    const std::string before = std::to_string(id) + "|ann";
    ASSERT_EQ(stored(), before);
    const std::string big(kLengthLimit + 1, 'x');

    const struct {
        const char* what;
        std::function<ResultMsg()> call;
    } cases[] = {
        {"insertRow",
         [&] {
             int newId = 0;
             return idm->insertRow(row({{"Name_1", big}}), newId);
         }},
        {"addITableData", [&] { return idm->addITableData(row({{"Name_1", big}}), 1); }},
        {"updateRowById", [&] { return idm->updateRowById(row({{"Name_1", big}}), id); }},
        {"updateITableData, value",
         [&] {
             return idm->updateITableData(row({{"Name_1", big}}),
                                          {cond("id", std::to_string(id))});
         }},
        {"updateITableData, condition",
         [&] { return idm->updateITableData(row({{"Name_1", "bob"}}), {cond("Name_1", big)}); }},
        {"deleteITableDataByCondition",
         [&] { return idm->deleteITableDataByCondition("U_Item_1", {cond("Name_1", big)}); }},
        {"getITableData",
         [&] {
             std::list<ITableData> rows;
             ResultMsg rm = idm->getITableData("U_Item_1", {column("Name_1", 2)},
                                               {cond("Name_1", big)}, rows, nullptr);
             EXPECT_TRUE(rows.empty());
             return rm;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResultMsg rm = c.call();
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, kTooBig);
        EXPECT_EQ(stored(), before);
    }

    // The statements failed above serve the next calls as before.
    const std::string fits(kLengthLimit - 1024, 'y');
    ResultMsg rm = idm->updateRowById(row({{"Name_1", fits}}), id);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(stored(), std::to_string(id) + "|" + fits);
    rm = idm->updateITableData(row({{"Name_1", "bob"}}), {cond("Name_1", fits)});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(stored(), std::to_string(id) + "|bob");
}

TEST_F(LimitsTest, AnUpdateCannotMoveARowOntoAnotherKey)
{
    const int a = add("ann");
    const int b = add("bob");
    const std::string before = std::to_string(a) + "|ann;" + std::to_string(b) + "|bob";
    const std::string free = std::to_string(b + 10);

    const struct {
        const char* what;
        std::function<ResultMsg()> call;
    } cases[] = {
        {"updateITableData, id after a column",
         [&] {
             return idm->updateITableData(row({{"Name_1", "zed"}, {"id", free}}),
                                          {cond("id", std::to_string(a))});
         }},
        {"updateITableData, ID onto a taken key",
         [&] {
             return idm->updateITableData(row({{"ID", std::to_string(b)}}),
                                          {cond("id", std::to_string(a))});
         }},
        {"updateITableData, id to itself",
         [&] {
             return idm->updateITableData(row({{"id", std::to_string(a)}, {"Name_1", "zed"}}),
                                          {cond("id", std::to_string(a))});
         }},
        {"updateRowById, id first",
         [&] { return idm->updateRowById(row({{"id", free}, {"Name_1", "zed"}}), a); }},
        {"updateRowById, Id alone", [&] { return idm->updateRowById(row({{"Id", free}}), b); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResultMsg rm = c.call();
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, "ERROR: 修改记录不能改写键 id。");
        EXPECT_EQ(stored(), before);
    }
}

// The DAO layer's own updates write no key: a row of row text whose key
// names a stored row changes that row, and a row with nothing but the key
// (and blobs, which move through the blob members only) leaves it as it is.
class RowTextUpdateTest : public vtrtest::ModelTreeTest {};

TEST_F(RowTextUpdateTest, RowsStoredAgainByKeyKeepTheirKey)
{
    std::unique_ptr<M_EntityModelDAO> model = newModel("People");
    std::unique_ptr<M_FolderDAO> folder = newFolder(*model, "Main");
    std::unique_ptr<M_EntityTableDAO> person = newTable(*folder, "Person");
    std::unique_ptr<M_NormalColumnDAO> name = newColumn(*person, *model, "Name", COLUMN_DATA_STRING);
    std::unique_ptr<M_NormalColumnDAO> photo =
        newColumn(*person, *model, "Photo", COLUMN_DATA_DOUBLE_BLOB);
    ResultMsg rm = model->createInstance(vtrtest::winPath(dir.file("inst")), "people.db");
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    rm = VantorNew::setCurrentWorkDB(vtrtest::winPath(dir.file("inst/people.db")), 1);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    const std::string file = dir.file("inst/people.db");
    const std::string rows = "SELECT group_concat(id || '|' || ifnull(\"" + name->_innerName +
                             "\", ''), ';') FROM (SELECT * FROM \"" + person->_innerName +
                             "\" ORDER BY id)";

    M_NormalColumnDAO key;
    key._name = "id";
    key._innerName = "id";
    rm = person->saveData({&key, name.get()}, {"0@#@Ann", "0@#@Bob"});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    double shape[] = {1.5, -2.25};
    rm = person->saveBlobData(photo.get(), shape, 2, 2);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    rm = person->saveData({&key, name.get()}, {"2@#@Bobby"});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(vtrtest::querySql(file, rows), "1|Ann;2|Bobby");

    rm = person->saveData({&key, photo.get()}, {"1@#@", "2@#@"});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(vtrtest::querySql(file, rows), "1|Ann;2|Bobby");
    double* data = nullptr;
    int size = 0;
    rm = person->getBlobData(photo.get(), 2, data, size);
    std::unique_ptr<double[]> owned(data);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_EQ(size, 2);
    EXPECT_EQ(data[0], 1.5);
    EXPECT_EQ(data[1], -2.25);
}

}  // namespace
