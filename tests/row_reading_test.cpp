// Rows read for the finders: every stored value as the text SQLite gives it,
// rows handed over one at a time in one record, objects built from the first
// slot of each name whatever the order of the slots, and the columns of a
// class learnt again when another class takes its name.

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "DataManager.h"
#include "M_ProjectDAO.h"
#include "M_ProjectMapper.h"
#include "Mapper.h"
#include "MapperColumns.h"
#include "StringHelper.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrSession.h"

using namespace VantorSpace;

namespace {

/// A database of the service library with the user table "U_Value": an
/// integer, a real, a text and a blob column.
class RowReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The steps depend on each other: the file must exist before a session opens on it, and
        // the session makes the data manager. An ASSERT that fails here ends SetUp and the test
        // body is not run.
        db = dir.file("config.db");
        ASSERT_EQ(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
        // The service hands back a raw pointer through its argument, so ownership moves to the
        // unique_ptr once the call is known to have succeeded.
        VtrSession* s = nullptr;
        ASSERT_EQ(VtrService::instance()->createSession(db, s).rCode, RUN_SUCCESS);
        session.reset(s);
        InstanceDataManager* m = nullptr;
        ASSERT_EQ(session->createInstanceDataManager(m, 1).rCode, RUN_SUCCESS);
        idm.reset(m);
        ASSERT_EQ(vtrtest::execSql(db, "CREATE TABLE U_Value (id INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT, N INTEGER, R REAL, T TEXT, B BLOB)"),
                  "");
    }

    RowQuery query() const
    {
        RowQuery q;
        q.table = "U_Value";
        // The id comes first, so N, R, T and B land in slots 1 to 4, where values() looks for
        // them. The blob column is asked for as text.
        q.columns = {{"id", COL_TYPE_INT},
                     {"N", COL_TYPE_INT},
                     {"R", COL_TYPE_DOUBLE},
                     {"T", COL_TYPE_STRING},
                     {"B", COL_TYPE_STRING}};
        return q;
    }

    // Members are destroyed in reverse order: the data manager goes before the session that made
    // it, and the directory with the database file goes last.
    vtrtest::TempDir dir;
    std::string db;
    std::unique_ptr<VtrSession> session;
    std::unique_ptr<InstanceDataManager> idm;
};

/// The values of slots 1 to 4 of a row, joined by "|".
std::string values(const ITableData& row)
{
    // Slot 0 is left out because it holds the id. There are three bars whatever the values are, so
    // a row of empty texts gives "|||", and NULL and '' look the same here.
    return row._colValue[1] + "|" + row._colValue[2] + "|" + row._colValue[3] + "|" +
           row._colValue[4];
}

TEST_F(RowReadingTest, EveryStoredValueReadsAsTheTextSQLiteGivesIt)
{
    // The column's declared type decides what is stored before anything is read: 100 put in the
    // REAL column reads as "100.0", and 12 put in the TEXT column reads as "12". The integers at
    // both ends of the 64-bit range must come back digit for digit, without passing through a
    // narrower type.
    struct Case {
        const char* stored;  ///< N, R, T, B as SQL literals
        const char* read;    ///< the values read, joined by "|"
    } cases[] = {
        {"0, 0.0, '', NULL", "0|0.0||"},
        {"-1, -0.125, 'text', x'0102'", "-1|-0.125|text|"},
        {"9223372036854775807, 2.5, '007', NULL", "9223372036854775807|2.5|007|"},
        {"-9223372036854775808, 1e20, ' 1 ', NULL", "-9223372036854775808|1.0e+20| 1 |"},
        {"2147483648, 100, 'x', NULL", "2147483648|100.0|x|"},
        // A number column keeps text that is no number; text that is one
        // is stored, and read, as the number.
        {"'abc', 'n/a', 12, NULL", "abc|n/a|12|"},
        {"' 12', 3, 4.5, NULL", "12|3.0|4.5|"},
        {"NULL, NULL, NULL, NULL", "|||"},
    };
    // Filled in the order of the inserts. The query sets no order, so both comparisons below rely
    // on rows coming back by ascending id.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        ASSERT_EQ(vtrtest::execSql(db, std::string("INSERT INTO U_Value (N, R, T, B) VALUES (") +
                                           c.stored + ")"),
                  "")
            << c.stored;
        expected.push_back(c.read);
    }

    std::list<ITableData> rows;
    ResultMsg rm = idm->selectRows(query(), rows);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    std::vector<std::string> listed;
    for (const ITableData& r : rows) {
        listed.push_back(values(r));
    }
    EXPECT_EQ(listed, expected);

    // The same query now goes through one reused record. The receiver copies the texts out with
    // values(), because the record is filled again for the next row, and it returns true to ask
    // for more.
    ITableData record;
    std::vector<std::string> handed;
    rm = idm->eachRow(query(), record, [&](ITableData& r) {
        handed.push_back(values(r));
        return true;
    });
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(handed, expected);
}

TEST_F(RowReadingTest, EachRowFillsOneRecordAfreshForEveryRowAndStopsWhenAsked)
{
    // R and B are not given, so they are NULL and read as empty text. There are three rows so that
    // stopping after the second can be told apart from running out of rows.
    ASSERT_EQ(vtrtest::execSql(db, "INSERT INTO U_Value (N, T) VALUES (1, 'a'), (2, 'b'), "
                                   "(3, 'c')"),
              "");
    ITableData record;
    // Leftovers are put in slots 7 and 60, well past the five columns of the query, so the first
    // row shows whether the record is emptied before it is filled.
    record._tableInnerName = "stale";
    record._cloInnerName[7] = "Stale";
    record._colValue[7] = "left over";
    record._colValue[60] = "left over";

    std::vector<std::string> seen;
    const ResultMsg rm = idm->eachRow(query(), record, [&](ITableData& r) {
        std::string state = r._tableInnerName + ":" + std::to_string(r._colNum) + ":";
        // The scan covers the whole record and not just the first _colNum slots, because a
        // leftover beyond the count would otherwise go unseen. A slot shows up if either its name
        // or its value is set.
        for (int i = 0; i < ITABLEDATA_MAX_COLS; ++i) {
            if (!r._cloInnerName[i].empty() || !r._colValue[i].empty()) {
                state += " " + std::to_string(i) + "=" + r._cloInnerName[i] + "/" + r._colValue[i];
            }
        }
        seen.push_back(state);
        // What the receiver does to the record does not reach the next row.
        r._tableInnerName = "changed";
        // Slot 1 is one that the next row fills again, while 70 and 75 lie beyond the columns. One
        // of those gets a name and the other a value, so both arrays have to be reset. The indexes
        // must stay below ITABLEDATA_MAX_COLS.
        r._cloInnerName[1] = "changed";
        r._colValue[1] = "changed";
        r._cloInnerName[70] = "Extra";
        r._colValue[75] = "extra";
        // The size is 1 after the first row, which asks for another, and 2 after the second, which
        // stops the reading. Row 3 is not handed over, and stopping early still counts as
        // RUN_SUCCESS.
        return seen.size() < 2;
    });
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "U_Value:5: 0=id/1 1=N/1 2=R/ 3=T/a 4=B/",
                        "U_Value:5: 0=id/2 1=N/2 2=R/ 3=T/b 4=B/",
                    }));
}

TEST_F(RowReadingTest, EachRowFailsAsSelectRowsDoes)
{
    RowQuery q = query();
    q.table = "U_Missing";
    std::list<ITableData> rows;
    const ResultMsg listed = idm->selectRows(q, rows);
    ITableData record;
    int calls = 0;
    // The receiver counts its calls and would go on for as long as it is asked, so a count of 0
    // means that the failure came before a row was handed over.
    const ResultMsg handed = idm->eachRow(q, record, [&](ITableData&) { return ++calls > 0; });
    EXPECT_EQ(listed.rCode, RUN_FAIL);
    EXPECT_EQ(listed.rMsg, "ERROR: 数据表不存在：U_Missing");
    EXPECT_EQ(handed.rCode, RUN_FAIL);
    EXPECT_EQ(handed.rMsg, listed.rMsg);
    EXPECT_EQ(calls, 0);

    // Starts again from the good query, so that the added column is the one thing wrong with it
    // and the message has to name both table and column.
    q = query();
    q.columns.push_back({"Missing", COL_TYPE_STRING});
    EXPECT_EQ(idm->eachRow(q, record, [&](ITableData&) { return ++calls > 0; }).rMsg,
              "ERROR: 数据表 U_Value 没有列：Missing");
    EXPECT_EQ(calls, 0);
}

/// The project that a row of T_M_Project makes, as text.
std::string projectOf(ITableData row)
{
    // The row is taken by value because doLoad needs a row it may change, while the callers hold
    // const ones. The object made belongs to the caller, hence the unique_ptr.
    M_ProjectMapper mapper;
    std::unique_ptr<DAO> made(mapper.doLoad(row));
    const auto* p = dynamic_cast<const M_ProjectDAO*>(made.get());
    // An object of another class, or none at all, becomes a text that fails the comparison and
    // does not crash the test.
    if (p == nullptr) {
        return "<none>";
    }
    // Empty fields still get their separating spaces, so a missing text shows as a double space: a
    // project with just id 3 and the name "only" gives "3 only  0 0    ".
    return std::to_string(p->_ID) + " " + p->_name + " " + p->_author + " " +
           std::to_string(p->_focus) + " " + std::to_string(p->_type) + " " + p->_uID + " " +
           p->_createTime + " " + p->_openTime + " " + p->_updateTime;
}

/// A row of T_M_Project with these slots, in this order.
ITableData projectRow(const std::vector<std::pair<std::string, std::string>>& slots,
                      int colNum = -1)
{
    ITableData row;
    row._tableInnerName = "T_M_Project";
    // A negative colNum means that the slots are counted. A smaller number given by the caller
    // leaves the later slots filled but outside the row: ten slots with colNum 9 put the tenth
    // beyond the count.
    row._colNum = colNum >= 0 ? colNum : static_cast<int>(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        row._cloInnerName[i] = slots[i].first;
        row._colValue[i] = slots[i].second;
    }
    return row;
}

/// The slots of a project row as the finder reads it: the key first, then
/// the mapper's columns in its order, with the number columns' texts given.
std::vector<std::pair<std::string, std::string>> finderSlots(const std::string& id,
                                                             const std::string& focus,
                                                             const std::string& type)
{
    // The tests below change slots by index, such as 2 for CreateTime and 4 for Name, so a new
    // order here means new indexes there.
    return {{"id", id},         {"Author", "ann"},    {"CreateTime", "c"},
            {"Focus", focus},   {"Name", "p"},        {"OpenTime", "o"},
            {"Type", type},     {"UID", "u"},         {"UpdateTime", "t"}};
}

TEST(MapperRows, AnObjectTakesTheFirstSlotOfEachNameInAnyOrder)
{
    // The two swaps exchange Author with UpdateTime and the id with Name. The key then sits in
    // slot 4, and the object must still come out the same.
    auto reordered = finderSlots("7", "1", "2");
    std::swap(reordered[1], reordered[8]);
    std::swap(reordered[0], reordered[4]);
    auto withLaterTwin = finderSlots("7", "1", "2");
    withLaterTwin.push_back({"Name", "later"});
    auto twinFirst = finderSlots("7", "1", "2");
    // CreateTime is overwritten, so the row has no slot for it and the field stays empty, while
    // "earlier" in slot 2 wins over "p" in slot 4.
    twinFirst[2] = {"Name", "earlier"};  // where CreateTime would be
    auto twinOfTheKey = finderSlots("7", "1", "2");
    // Inserting at the front moves each slot up by one: the id is now in slot 1, and Author
    // "first" in slot 0 comes before "ann" in slot 2.
    twinOfTheKey.insert(twinOfTheKey.begin(), {"Author", "first"});

    struct Case {
        const char* what;
        ITableData row;
        const char* expected;
    } cases[] = {
        {"as the finder reads it", projectRow(finderSlots("7", "1", "2")),
         "7 p ann 1 2 u c o t"},
        {"in another order", projectRow(reordered), "7 p ann 1 2 u c o t"},
        {"with a later slot of the same name", projectRow(withLaterTwin), "7 p ann 1 2 u c o t"},
        {"with a later slot beyond the count", projectRow(withLaterTwin, 9),
         "7 p ann 1 2 u c o t"},
        {"with an earlier slot of the same name", projectRow(twinFirst),
         "7 earlier ann 1 2 u  o t"},
        {"with a slot before the key", projectRow(twinOfTheKey), "7 p first 1 2 u c o t"},
        {"with a column missing", projectRow({{"id", "3"}, {"Name", "only"}}),
         "3 only  0 0    "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(projectOf(c.row), c.expected) << c.what;
    }
}

TEST(MapperRows, NumberTextsReadAsString2intReadsThem)
{
    // Values outside the range of int stop at its nearest end, so "2147483648" gives INT_MAX.
    // Reading ends at the first character that cannot continue the number, so "1e3" gives 1 and
    // "4.9" gives 4, and text without digits gives 0.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-12", -12},
        {"-0012", -12},
        {"999999999", 999999999},
        {"-999999999", -999999999},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
        {"9223372036854775807", INT_MAX},
        {"", 0},
        {"-", 0},
        {" 42", 42},
        {"+7", 7},
        {"12abc", 12},
        {"1e3", 1},
        {"abc", 0},
        {"4.9", 4},
    };
    for (const Case& c : cases) {
        // The same text is used for the key and for Focus, so one row checks both ways a number
        // gets into the object.
        auto slots = finderSlots(c.text, c.text, "0");
        M_ProjectMapper mapper;
        ITableData row = projectRow(slots);
        std::unique_ptr<DAO> made(mapper.doLoad(row));
        const auto* p = dynamic_cast<const M_ProjectDAO*>(made.get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->_ID, c.expected) << "\"" << c.text << "\"";
        EXPECT_EQ(p->_focus, c.expected) << "\"" << c.text << "\"";
        // Ties the mapper to the shared helper as well as to the table, so a change in how either
        // one reads numbers shows up here.
        EXPECT_EQ(p->_focus, StringHelper::string2int(c.text)) << "\"" << c.text << "\"";
    }
}

/// An object whose list maps one column twice and the key as a column.
class TwinDAO : public DAO {
public:
    std::string _first;
    std::string _second;
    std::string _key;
};

using TwinColumns = MapperColumns<TwinDAO>;
// The list holds pointers to members, which is why the fields of TwinDAO are public. The key is
// also mapped as ordinary text, next to the _ID that load fills itself.
constexpr TwinColumns::Column kTwinColumns[] = {
    TwinColumns::text("Name", &TwinDAO::_first),
    TwinColumns::text("Name", &TwinDAO::_second),
    TwinColumns::text("id", &TwinDAO::_key),
};

TEST(MapperRows, AListThatNamesAColumnTwiceReadsItsFirstSlotForBoth)
{
    // In the order the finder would read this list: id, Name, Name, id.
    ITableData row = projectRow({{"id", "5"}, {"Name", "one"}, {"Name", "two"}, {"id", "6"}});
    std::unique_ptr<DAO> made(TwinColumns::load(kTwinColumns, row));
    // Name is found in slot 1 for both entries, so "two" in slot 2 is not used. The id is taken
    // from slot 0 for _ID and for _key alike, and the "6" in slot 3 is passed over.
    const auto* twin = dynamic_cast<const TwinDAO*>(made.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->_ID, 5);
    EXPECT_EQ(twin->_first, "one");
    EXPECT_EQ(twin->_second, "one");
    EXPECT_EQ(twin->_key, "5");
}

// --- the columns of a class, learnt by the finder --------------------------

/// A project row with the columns of `Columns`, each kept in `values`.
template <int Kind>
class ShapeDAO : public DAO {
public:
    static DAO* createObject() { return new ShapeDAO<Kind>(); }
    // Defined further down, because it needs ShapeMapper, which in turn uses this class.
    Mapper* createMapper() override;
    // Uses the current configuration database, so setCurrVtrConfigDB must have succeeded before
    // objects of this class are looked up.
    InstanceDataManager* getIDM() override { return VantorNew::getCurrVtrConfigIDM(); }

    // The map sorts by name, with capitals before small letters, so the texts built from it do not
    // depend on slot order and "id" comes last.
    std::map<std::string, std::string> values;
};

/// Kind 1 maps Name alone; kind 2 maps Name and Author.
template <int Kind>
class ShapeMapper : public subDBMapper {
public:
    // Both kinds read the same table, so the columns are what sets one class apart from the other.
    ShapeMapper() { _entityInnerName = "T_M_Project"; }
    static std::vector<const char*> columns()
    {
        if (Kind == 1) {
            return {"Name"};
        }
        return {"Name", "Author"};
    }
    int doSave(ITableData& t, DAO* pdao) override
    {
        // An object of another class is refused before the row is touched.
        auto* d = dynamic_cast<ShapeDAO<Kind>*>(pdao);
        if (d == nullptr) {
            return RUN_FAIL;
        }
        t._tableInnerName = _entityInnerName;
        t._colNum = static_cast<int>(columns().size());
        for (size_t i = 0; i < columns().size(); ++i) {
            t._cloInnerName[i] = columns()[i];
            t._colType[i] = COL_TYPE_STRING;
            // Looking up a name the object lacks adds it with an empty text, so a newly made
            // object still yields a full row: kind 2 gives two slots, Name and Author, both empty.
            t._colValue[i] = d->values[columns()[i]];
        }
        return RUN_SUCCESS;
    }
    DAO* doLoad(ITableData& q) override
    {
        auto* d = new ShapeDAO<Kind>();
        // The row must carry a numeric id, since std::stoi throws on text that does not begin with
        // a number.
        d->_ID = std::stoi(q.getColValue("id"));
        // Takes each slot the row holds and not just those in columns(). This is what lets the
        // tests see which columns were read: a kind 1 object filled from the columns of kind 2
        // would show an Author.
        for (int i = 0; i < q._colNum; ++i) {
            d->values[q._cloInnerName[i]] = q._colValue[i];
        }
        return d;
    }
};

template <int Kind>
Mapper* ShapeDAO<Kind>::createMapper()
{
    return new ShapeMapper<Kind>();
}

class FinderClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dir.file("config.db");
        ASSERT_EQ(VantorNew::createVtrConfigDB(db).rCode, RUN_SUCCESS);
        // Has to come after the database is created and before a search, because getIDM of the
        // probe classes works on the current database.
        ResultMsg rm = VantorNew::setCurrVtrConfigDB(db);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        ASSERT_EQ(vtrtest::execSql(db, "INSERT INTO T_M_Project (Name, Author) VALUES "
                                       "('p', 'ann')"),
                  "");
    }
    // The registry is shared by the whole program, so the probe class is taken out again. Erasing
    // a name that was not registered does nothing.
    void TearDown() override { _DAOTypeObjectMap.erase("ShapeProbe"); }

    /// The columns and values of every object that findAll gives for the
    /// class registered as "ShapeProbe".
    std::vector<std::string> found()
    {
        // A new finder for each call, so what is remembered between calls is not held in this
        // object.
        DAOFinder finder;
        std::list<DAO*> list;
        ResultMsg rm = finder.findAll("ShapeProbe", list);
        // EXPECT is used because ASSERT returns without a value, which a function that returns a
        // vector cannot do.
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        std::vector<std::string> out;
        for (DAO* d : list) {
            std::string text;
            // The two kinds are unrelated classes, so the cast tells which createObject made the
            // object. If neither fits, the text stays empty and the comparison fails.
            if (auto* one = dynamic_cast<ShapeDAO<1>*>(d)) {
                text = "kind 1:";
                for (const auto& kv : one->values) {
                    text += " " + kv.first + "=" + kv.second;
                }
            } else if (auto* two = dynamic_cast<ShapeDAO<2>*>(d)) {
                text = "kind 2:";
                for (const auto& kv : two->values) {
                    text += " " + kv.first + "=" + kv.second;
                }
            }
            out.push_back(text);
            // The list hands over raw pointers that this function must free, which it does once
            // the text has been built.
            delete d;
        }
        return out;
    }

    vtrtest::TempDir dir;
    std::string db;
};

TEST_F(FinderClassTest, AnotherClassRegisteredUnderTheNameIsLearntAnew)
{
    _DAOTypeObjectMap["ShapeProbe"] = ShapeDAO<1>::createObject;
    EXPECT_EQ(found(), std::vector<std::string>{"kind 1: Name=p id=1"});
    // The second search under an unchanged registration must give the same result as the first,
    // with nothing added or lost.
    EXPECT_EQ(found(), std::vector<std::string>{"kind 1: Name=p id=1"});

    // Same name, different class: Author must now appear, which it would not if the columns of
    // kind 1 were still in use.
    _DAOTypeObjectMap["ShapeProbe"] = ShapeDAO<2>::createObject;
    EXPECT_EQ(found(), std::vector<std::string>{"kind 2: Author=ann Name=p id=1"});

    // Going back checks the other direction. Author must disappear again, so the columns have to
    // follow the class registered now and not the longest list seen under the name.
    _DAOTypeObjectMap["ShapeProbe"] = ShapeDAO<1>::createObject;
    EXPECT_EQ(found(), std::vector<std::string>{"kind 1: Name=p id=1"});
}

}  // namespace
