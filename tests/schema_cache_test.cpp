// The names of tables and columns that a connection keeps between calls: a
// change of structure made through another connection to the same file, or
// by another process, is seen by the very next call.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataManager.h"
#include "TestSupport.h"
#include "VtrConnection.h"
#include "VtrNativeFiles.h"
#include "VtrSession.h"

using namespace VantorSpace;

namespace {

using vtrtest::column;

/// A connection of the test's own to the database file, open all along, as
/// the sqlite3 shell would hold one.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path)
    {
        if (sqlite3_open_v2(vtrwin::sqliteFileName(path).c_str(), &_db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path;
        }
        sqlite3_busy_timeout(_db, 5000);
    }
    ~OtherConnection() { sqlite3_close_v2(_db); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    /// Runs `sql`; "" on success, else SQLite's message.
    std::string exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) {
            return "";
        }
        std::string msg = err ? err : sqlite3_errmsg(_db);
        sqlite3_free(err);
        return msg;
    }

private:
    sqlite3* _db = nullptr;
};

ITableData row(const std::string& table, const std::vector<std::pair<std::string, std::string>>& values)
{
    ITableData r;
    r._tableInnerName = table;
    r._colNum = static_cast<int>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        r._cloInnerName[i] = values[i].first;
        r._colType[i] = COL_TYPE_STRING;
        r._colValue[i] = values[i].second;
    }
    return r;
}

/// A database made by the service library with the user table "U_Item"
/// (columns "Label" text and "Size" integer) and one row in it; the manager
/// has read the table once, so that its names are in the connection's
/// cache before another connection changes them.
class Library {
public:
    /// Makes it all in a new folder; check HasFatalFailure() after it.
    void open()
    {
        db = dir.file("config.db");
        ASSERT_EQ(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
        VtrSession* s = nullptr;
        ResultMsg rm = VtrService::instance()->createSession(db, s);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        session.reset(s);
        InstanceDataManager* m = nullptr;
        ASSERT_EQ(session->createInstanceDataManager(m, 1).rCode, RUN_SUCCESS);
        idm.reset(m);
        MTable t;
        t.name = "item";
        t.innerName = "U_Item";
        rm = idm->addMTableInstance(t, {column("Label", COL_TYPE_STRING),
                                        column("Size", COL_TYPE_INT)});
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        rm = idm->addITableData(row("U_Item", {{"Label", "first"}, {"Size", "1"}}), 0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        ASSERT_EQ(labels("U_Item"), std::vector<std::string>{"first"});
        other = std::make_unique<OtherConnection>(db);
    }

    /// The values of column `col` of every row of `table` read through the
    /// manager, in key order; a failure gives its message as the only entry.
    std::vector<std::string> labels(const std::string& table, const std::string& col = "Label")
    {
        std::list<ITableData> rows;
        ResultMsg rm = idm->getITableData(table, {column("id", COL_TYPE_INT),
                                                  column(col, COL_TYPE_STRING)},
                                          {}, rows, nullptr);
        if (rm.rCode != RUN_SUCCESS) {
            return {rm.rMsg};
        }
        std::vector<std::string> out;
        for (const ITableData& r : rows) {
            out.push_back(r.getColValue(col));
        }
        return out;
    }

    VtrConnection& conn() { return *session->connection(); }

    vtrtest::TempDir dir;
    std::string db;
    std::unique_ptr<VtrSession> session;
    std::unique_ptr<InstanceDataManager> idm;
    std::unique_ptr<OtherConnection> other;
};

class SchemaCacheTest : public ::testing::Test {
protected:
    void SetUp() override { lib.open(); }

    Library lib;
};

/// What the next call of the library gives: its message and, on success,
/// what it read.
struct Outcome {
    int code;
    std::string text;
};

Outcome outcome(const ResultMsg& rm, const std::string& onSuccess = "")
{
    return {rm.rCode, rm.rCode == RUN_SUCCESS ? onSuccess : rm.rMsg};
}

std::string joined(const std::vector<std::string>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ",") + values[i];
    }
    return out;
}

TEST(SchemaCache, AChangeOfStructureByAnotherConnectionIsSeenByTheNextCall)
{
    struct Case {
        const char* what;
        /// Run through the library first, so that its answer is cached.
        std::function<void(Library&)> before;
        const char* otherSql;  ///< the change, made by the other connection
        std::function<Outcome(Library&)> next;
        Outcome expected;
    };
    const auto read = [](Library& t, const std::string& table, const std::string& col) {
        const std::vector<std::string> got = t.labels(table, col);
        return Outcome{got.size() == 1 && got[0].rfind("ERROR", 0) == 0 ? RUN_FAIL : RUN_SUCCESS,
                       joined(got)};
    };
    const auto nothing = [](Library&) {};
    const Case cases[] = {
        // Columns.
        {"a column added to a user table is read",
         nothing,
         "ALTER TABLE U_Item ADD COLUMN Colour TEXT DEFAULT 'red'",
         [&](Library& t) { return read(t, "U_Item", "Colour"); },
         {RUN_SUCCESS, "red"}},
        {"a column added to a user table takes a new row",
         nothing,
         "ALTER TABLE U_Item ADD COLUMN Colour TEXT",
         [&](Library& t) {
             ResultMsg rm = t.idm->addITableData(
                 row("U_Item", {{"Label", "second"}, {"Colour", "blue"}}), 0);
             return rm.rCode == RUN_SUCCESS ? read(t, "U_Item", "Colour") : outcome(rm);
         },
         {RUN_SUCCESS, ",blue"}},
        {"a column added to a user table is not added again",
         nothing,
         "ALTER TABLE U_Item ADD COLUMN Colour TEXT",
         [](Library& t) {
             return outcome(t.idm->addNormalColumnInstance("U_Item", column("Colour", 2)));
         },
         {RUN_FAIL, "ERROR: 列已存在：U_Item.Colour"}},
        {"a column added to a catalog table is written and read",
         [](Library& t) { t.labels("T_M_Project", "Name"); },
         "ALTER TABLE T_M_Project ADD COLUMN Extra TEXT",
         [&](Library& t) {
             ResultMsg rm = t.idm->addITableData(
                 row("T_M_Project", {{"Name", "p"}, {"Extra", "x"}}), 0);
             return rm.rCode == RUN_SUCCESS ? read(t, "T_M_Project", "Extra") : outcome(rm);
         },
         {RUN_SUCCESS, "x"}},
        {"a column dropped from a user table is missing",
         nothing,
         "ALTER TABLE U_Item DROP COLUMN Size",
         [&](Library& t) { return read(t, "U_Item", "Size"); },
         {RUN_FAIL, "ERROR: 数据表 U_Item 没有列：Size"}},
        {"a column dropped from a user table is missing for a write",
         nothing,
         "ALTER TABLE U_Item DROP COLUMN Size",
         [](Library& t) {
             return outcome(t.idm->updateRowById(row("U_Item", {{"Size", "2"}}), 1));
         },
         {RUN_FAIL, "ERROR: 数据表 U_Item 没有列：Size"}},
        {"a column renamed in a user table takes the value under its new name",
         nothing,
         "ALTER TABLE U_Item RENAME COLUMN Size TO Weight",
         [&](Library& t) {
             ResultMsg rm = t.idm->updateRowById(row("U_Item", {{"Weight", "3"}}), 1);
             return rm.rCode == RUN_SUCCESS ? read(t, "U_Item", "Weight") : outcome(rm);
         },
         {RUN_SUCCESS, "3"}},
        {"a column whose type changed answers with its new type",
         [](Library& t) { t.conn().columnType("U_Item", "Size"); },
         "DROP TABLE U_Item; CREATE TABLE U_Item (id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "Label TEXT, Size REAL)",
         [](Library& t) {
             return Outcome{RUN_SUCCESS, t.conn().columnType("U_Item", "Size")};
         },
         {RUN_SUCCESS, "REAL"}},
        // Tables.
        {"a dropped table is missing for a read",
         nothing,
         "DROP TABLE U_Item",
         [&](Library& t) { return read(t, "U_Item", "Label"); },
         {RUN_FAIL, "ERROR: 数据表不存在：U_Item"}},
        {"a dropped table is missing for a write",
         nothing,
         "DROP TABLE U_Item",
         [](Library& t) {
             return outcome(t.idm->addITableData(row("U_Item", {{"Label", "x"}}), 0));
         },
         {RUN_FAIL, "ERROR: 数据表不存在：U_Item"}},
        {"a dropped table has no rows to delete",
         nothing,
         "DROP TABLE U_Item",
         [](Library& t) { return outcome(t.idm->deleteITableDataById("U_Item", 1)); },
         {RUN_FAIL, "ERROR: 数据表不存在：U_Item"}},
        {"a table made again under another case takes an update under its new name",
         nothing,
         "DROP TABLE U_Item; CREATE TABLE U_ITEM (id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "Label TEXT, Size INTEGER)",
         [](Library& t) {
             return outcome(t.idm->updateRowById(row("U_Item", {{"Label", "x"}}), 1));
         },
         {RUN_FAIL, "ERROR: 数据表 U_ITEM 中没有 id 为 1 的记录。"}},
        {"a dropped table is not dropped again",
         nothing,
         "DROP TABLE U_Item",
         [](Library& t) { return outcome(t.idm->delTableInstance("U_Item")); },
         {RUN_FAIL, "ERROR: 数据表不存在：U_Item"}},
        {"a table created after it was missing is read",
         [](Library& t) { t.labels("U_Late"); },
         "CREATE TABLE U_Late (id INTEGER PRIMARY KEY AUTOINCREMENT, Label TEXT); "
         "INSERT INTO U_Late (Label) VALUES ('late')",
         [&](Library& t) { return read(t, "U_Late", "Label"); },
         {RUN_SUCCESS, "late"}},
        {"a table created after it was missing is not created again",
         [](Library& t) { t.labels("U_Late"); },
         "CREATE TABLE U_Late (id INTEGER PRIMARY KEY AUTOINCREMENT, Label TEXT)",
         [](Library& t) {
             MTable late;
             late.innerName = "U_Late";
             return outcome(t.idm->addMTableInstance(late, {column("Label", 2)}));
         },
         {RUN_FAIL, "ERROR: 数据表已存在：U_Late"}},
        {"a table made again under another case answers with its new name and columns",
         nothing,
         "DROP TABLE U_Item; CREATE TABLE u_ITEM (id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "Note TEXT); INSERT INTO u_ITEM (Note) VALUES ('new')",
         [&](Library& t) {
             Outcome o = read(t, "U_Item", "Note");
             o.text = t.conn().tableName("u_item") + ":" + o.text;
             return o;
         },
         {RUN_SUCCESS, "u_ITEM:new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library fresh;
        fresh.open();
        ASSERT_FALSE(HasFatalFailure());
        c.before(fresh);
        ASSERT_EQ(fresh.other->exec(c.otherSql), "");
        const Outcome got = c.next(fresh);
        EXPECT_EQ(got.code, c.expected.code);
        EXPECT_EQ(got.text, c.expected.text);
    }
}

TEST_F(SchemaCacheTest, NamesAskedOfTheConnectionFollowAnotherConnection)
{
    ASSERT_EQ(lib.conn().tableName("u_item"), "U_Item");
    ASSERT_EQ(lib.conn().columnName("U_Item", "label"), "Label");
    ASSERT_EQ(lib.conn().columnName("U_Item", "Colour"), "");

    ASSERT_EQ(lib.other->exec("ALTER TABLE U_Item ADD COLUMN Colour TEXT"), "");
    EXPECT_EQ(lib.conn().columnName("U_Item", "colour"), "Colour");
    EXPECT_EQ(lib.conn().columnType("U_Item", "Colour"), "TEXT");

    ASSERT_EQ(lib.other->exec("ALTER TABLE U_Item RENAME COLUMN Label TO Title"), "");
    EXPECT_EQ(lib.conn().columnName("U_Item", "Label"), "");
    EXPECT_EQ(lib.conn().columnName("U_Item", "title"), "Title");

    ASSERT_EQ(lib.other->exec("ALTER TABLE U_Item RENAME TO U_Thing"), "");
    EXPECT_EQ(lib.conn().tableName("U_Item"), "");
    EXPECT_EQ(lib.conn().tableName("u_thing"), "U_Thing");

    ASSERT_EQ(lib.other->exec("DROP TABLE U_Thing"), "");
    EXPECT_EQ(lib.conn().tableName("U_Thing"), "");
    EXPECT_EQ(lib.conn().columnName("U_Thing", "Title"), "");
}

/// The other process (arguments: the database and the file that tells it to
/// go): waits for the word, then opens the file on its own and adds a column
/// and a table.
int changeStructure(const std::vector<std::string>& args, vtrtest::ChildPipe&)
{
    const std::string& path = args.at(0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code ec;
    while (!std::filesystem::exists(vtrwin::fsPath(args.at(1)), ec)) {
        if (std::chrono::steady_clock::now() > until) {
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(vtrwin::sqliteFileName(path).c_str(), &handle, SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(handle, 5000);
        rc = sqlite3_exec(handle,
                          "ALTER TABLE U_Item ADD COLUMN Colour TEXT DEFAULT 'green'; "
                          "CREATE TABLE U_Other (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Label TEXT); INSERT INTO U_Other (Label) VALUES ('theirs')",
                          nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(handle);
    return rc == SQLITE_OK ? 0 : 1;
}

const vtrtest::ChildRole changeRole("schema-change", changeStructure);

TEST(SchemaCache, AChangeOfStructureByAnotherProcessIsSeenByTheNextCall)
{
    Library lib;
    const std::string path = lib.dir.file("config.db");
    const std::string go = lib.dir.file("go");
    // The child starts before this process opens the file, so that it shares
    // nothing of SQLite's with it.
    vtrtest::ChildProcess child(changeRole, {path, go});
    ASSERT_TRUE(child.started());
    lib.open();
    const bool opened = !::testing::Test::HasFatalFailure();
    if (opened) {
        // Missing before the child makes it: "no such table" is cached.
        EXPECT_EQ(lib.labels("U_Other"),
                  std::vector<std::string>{"ERROR: 数据表不存在：U_Other"});
        vtrtest::writeText(go, "g");
    }
    const int status = opened ? child.wait() : -1;
    ASSERT_TRUE(opened);
    ASSERT_EQ(status, 0);

    EXPECT_EQ(lib.labels("U_Item", "Colour"), std::vector<std::string>{"green"});
    EXPECT_EQ(lib.labels("U_Other"), std::vector<std::string>{"theirs"});
}

}  // namespace
