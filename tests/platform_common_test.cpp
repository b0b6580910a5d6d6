// The common library: the facade's database switching, DAO::save and
// delself, the finder in all its forms and the relation tool.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "DAO.h"
#include "DataManager.h"
#include "Mapper.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

/// A test object whose columns are described by a table of its class: each
/// column is stored in `values` under its column name.
struct Shape {
    // Goes to the mapper as its table name. The number paired with each column name below is the
    // column's type code, copied unchanged into the row.
    const char* table;
    std::vector<std::pair<const char*, int>> columns;
};

// The parameter is a reference to a constant, so each Shape gives a class of its own and a
// mapper's dynamic_cast can tell the rows of different tables apart.
template <const Shape& S>
class RowDAO : public DAO {
public:
    std::map<std::string, std::string> values;

    // The factory that SetUp() registers for the finders. The new object belongs to the caller.
    static DAO* createObject() { return new RowDAO<S>(); }
    Mapper* createMapper() override;
    // Asks the facade on each call instead of keeping the manager, so an existing row follows a
    // switch of the database.
    InstanceDataManager* getIDM() override { return VantorNew::getCurrVtrConfigIDM(); }
};

template <const Shape& S>
class RowMapper : public subDBMapper {
public:
    RowMapper() { _entityInnerName = S.table; }
    int doSave(ITableData& t, DAO* pdao) override
    {
        // Rows of another Shape and null are refused here. Classes derived from RowDAO<S>, such as
        // Child in the relation test, pass.
        auto* d = dynamic_cast<RowDAO<S>*>(pdao);
        if (d == nullptr) {
            return RUN_FAIL;
        }
        t._tableInnerName = _entityInnerName;
        t._colNum = static_cast<int>(S.columns.size());
        for (size_t i = 0; i < S.columns.size(); ++i) {
            t._cloInnerName[i] = S.columns[i].first;
            t._colType[i] = S.columns[i].second;
            // Looks up with find, because operator[] would add the missing columns to the caller's
            // row while saving it.
            auto it = d->values.find(S.columns[i].first);
            // A column that the test did not set is written as "0" if it is an integer and as
            // empty text otherwise, so a row can be saved with only a few values. Entries of
            // `values` that name no column of the Shape are ignored.
            t._colValue[i] = it != d->values.end() ? it->second
                             : S.columns[i].second == COL_TYPE_INT ? "0"
                                                                   : "";
        }
        return RUN_SUCCESS;
    }
    DAO* doLoad(ITableData& q) override
    {
        auto* d = new RowDAO<S>();
        // The key is read by itself because it is not among the columns of a Shape. It must be
        // numeric text, or std::stoi throws.
        d->_ID = std::stoi(q.getColValue("id"));
        for (const auto& c : S.columns) {
            d->values[c.first] = q.getColValue(c.first);
        }
        return d;
    }
};

template <const Shape& S>
Mapper* RowDAO<S>::createMapper()
{
    return new RowMapper<S>();
}

// Constants at namespace scope have static storage, which a reference template argument needs. The
// order of the columns is also the order of their slots in the row.
const Shape kProject = {"T_M_Project",
                        {{"Author", 2}, {"CreateTime", 2}, {"Focus", 1}, {"Name", 2},
                         {"OpenTime", 2}, {"Type", 1}, {"UID", 2}, {"UpdateTime", 2}}};
const Shape kColumn = {"T_M_NormalColumn", {{"Name", 2}, {"T_M_EntityTableID", 1}}};
// These column names carry an M in front and _2 at the end. MemberNamesMapToTheirColumns uses them
// to check that the finder gets from a name such as _name to MName_2.
const Shape kFindBy = {"T_M_FindByInterface_2",
                       {{"MName_2", 2}, {"Mt_M_EntityTableID_2", 1}, {"MType_2", 1}}};
const Shape kDictData = {"T_M_DictData_2", {{"MCode_2", 1}, {"MRDictItemID_2", 1}}};

using ProjectRow = RowDAO<kProject>;
using ColumnRow = RowDAO<kColumn>;
using FindByRow = RowDAO<kFindBy>;
using DictDataRow = RowDAO<kDictData>;

class CommonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dir.file("config.db");
        // Also supplies the tables that the Shapes name, since no test here creates them.
        ASSERT_EQ(VantorNew::createVtrConfigDB(db).rCode, RUN_SUCCESS);
        ResultMsg rm = VantorNew::setCurrVtrConfigDB(db);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        // The key is the class name that the tests pass to the finders. A class without an entry
        // cannot be found, as UnregisteredClassesAreAClearFailure shows.
        _DAOTypeObjectMap["ProjectRow"] = ProjectRow::createObject;
        _DAOTypeObjectMap["ColumnRow"] = ColumnRow::createObject;
        _DAOTypeObjectMap["FindByRow"] = FindByRow::createObject;
        _DAOTypeObjectMap["DictDataRow"] = DictDataRow::createObject;
    }

    int saveProject(const std::string& name, const std::string& author, int focus,
                    const std::string& update = "")
    {
        ProjectRow p;
        p.values = {{"Name", name}, {"Author", author}, {"Focus", std::to_string(focus)},
                    {"UpdateTime", update}};
        ResultMsg rm = p.save(0);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return p._ID;
    }

    /// Names of the projects that one finder call gives, freeing them.
    std::vector<std::string> found(ResultMsg rm, std::list<DAO*>& list)
    {
        // `list` is a reference, so it already holds the results here even though it stands in the
        // same argument list as the finder call that fills it.
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        std::vector<std::string> out;
        for (DAO* d : list) {
            // The cast is unchecked, so this helper may only be given results for "ProjectRow".
            out.push_back(static_cast<ProjectRow*>(d)->values["Name"]);
        }
        T_deletePtrList(list);
        // Finders append to the list they get, so the freed pointers have to be gone before the
        // test uses the list again.
        list.clear();
        return out;
    }

    vtrtest::TempDir dir;
    std::string db;
};

// Has no fixture, because SetUp() would make a database current. It needs a process in which no
// switch has taken place, so it stands before the fixture's tests.
TEST(Facade, StartsWithNoDatabaseAndFailingManagers)
{
    EXPECT_NE(VantorNew::getCurrPlatformStatus(), "OK");
    // Even without a database the managers are real objects. Callers need no null check and learn
    // of the missing database from RUN_FAIL.
    ASSERT_NE(VantorNew::getCurrVtrConfigIDM(), nullptr);
    ASSERT_NE(VantorNew::getCurrVtrConfigMDM(), nullptr);
    ASSERT_NE(VantorNew::getCurrentWorkDBIDM(), nullptr);
    ASSERT_NE(VantorNew::getCurrVtrConfigIDM()->getPSession(), nullptr);
    EXPECT_EQ(VantorNew::getCurrVtrConfigIDM()->deleteITableDataAll("T_M_Project").rCode,
              RUN_FAIL);
    EXPECT_EQ(VantorNew::getCurrVtrConfigIDM()->getPSession()->commit().rCode, RUN_FAIL);
    EXPECT_EQ(VantorNew::getCurrVtrConfigMDM()->lockEntityModelVersion(1).rCode, RUN_FAIL);
    EXPECT_NE(VantorNew::getCurrService(), nullptr);
}

TEST_F(CommonTest, AFailedSwitchLeavesNoDatabaseCurrent)
{
    EXPECT_EQ(VantorNew::getCurrPlatformStatus(), "OK");
    EXPECT_EQ(VantorNew::getCurrentVtrConfigDB(), db);
    int id = saveProject("kept", "a", 1);

    std::string plain = dir.file("plain.db");
    // The temporary stream is closed at the end of the statement. SQLite takes a file of zero
    // length for an empty database, so opening it is not enough to detect this case.
    std::ofstream(plain) << "";  // an empty file is no catalog database
    struct Case {
        std::string path;
    } cases[] = {{dir.file("missing.db")}, {plain}, {dir.path()}};
    for (const Case& c : cases) {
        ResultMsg rm = VantorNew::setCurrVtrConfigDB(c.path);
        EXPECT_NE(rm.rCode, RUN_SUCCESS) << c.path;
        EXPECT_FALSE(rm.rMsg.empty());
        EXPECT_NE(VantorNew::getCurrPlatformStatus(), "OK") << c.path;
        // The path of the failed attempt is reported as current although nothing is open, so the
        // status tells whether the database is usable, not the path.
        EXPECT_EQ(VantorNew::getCurrentVtrConfigDB(), c.path);
        ProjectRow p;
        p.values["Name"] = "must not land";
        // A save after a failed switch must fail too, and not fall back to the database used
        // before.
        EXPECT_NE(p.save(0).rCode, RUN_SUCCESS) << c.path;
    }
    // SQLite can create a missing file on opening. The switch must not do so.
    EXPECT_FALSE(std::ifstream(dir.file("missing.db")).good());
    EXPECT_EQ(vtrtest::querySql(db, "SELECT group_concat(Name) FROM T_M_Project"), "kept");

    // A later good switch recovers completely, and the row saved at the start is found again under
    // its old key.
    ASSERT_EQ(VantorNew::setCurrVtrConfigDB(db).rCode, RUN_SUCCESS);
    EXPECT_EQ(VantorNew::getCurrPlatformStatus(), "OK");
    DAO* p = nullptr;
    EXPECT_EQ(DAOFinder().findByID("ProjectRow", id, p).rCode, RUN_SUCCESS);
    ASSERT_NE(p, nullptr);
    delete p;
}

TEST_F(CommonTest, WorkDatabaseSwitching)
{
    std::string work = dir.file("work.db");
    ASSERT_EQ(VantorNew::createVtrConfigDB(work).rCode, RUN_SUCCESS);
    EXPECT_EQ(VantorNew::setCurrentWorkDB(work, 1).rCode, RUN_SUCCESS);
    EXPECT_EQ(VantorNew::getCurrentWorkDB(), work);
    EXPECT_EQ(VantorNew::getCurrPlatformStatus(), "OK");
    EXPECT_EQ(VantorNew::getCurrentWorkDBIDM()->getPSession()->commit().rCode, RUN_SUCCESS);
    // The configuration database is still good here, yet a failed switch of the work database
    // alone takes the status away from "OK".
    EXPECT_NE(VantorNew::setCurrentWorkDB(dir.file("nope.db"), 1).rCode, RUN_SUCCESS);
    EXPECT_NE(VantorNew::getCurrPlatformStatus(), "OK");
    // The manager of the former work database is no longer handed out, so this call cannot empty
    // its table.
    EXPECT_EQ(VantorNew::getCurrentWorkDBIDM()->deleteITableDataAll("T_M_Project").rCode,
              RUN_FAIL);
    EXPECT_EQ(VantorNew::createVtrConfigDB(work).rCode, RUN_FAIL) << "an existing file is kept";
}

TEST_F(CommonTest, SaveInsertsThenUpdatesAndDelselfDeletes)
{
    ProjectRow p;
    // The value of a row not stored yet. save() inserts such a row and sets the key, and later
    // calls update the row with that key.
    EXPECT_EQ(p._ID, -1);
    p.values["Name"] = "first";
    ASSERT_EQ(p.save().rCode, RUN_SUCCESS);
    EXPECT_GT(p._ID, 0);
    int id = p._ID;
    p.values["Name"] = "renamed";
    ASSERT_EQ(p.save(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(p._ID, id);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT Name FROM T_M_Project WHERE id=" + std::to_string(id)),
              "renamed");

    ProjectRow ghost;
    // A key that no row has. The update then matches nothing, which must be reported as a failure
    // and must not turn into an insert. The final count of 0 confirms that no row was added.
    ghost._ID = id + 50;
    ResultMsg rm = ghost.save(0);
    EXPECT_EQ(rm.rCode, RUN_FAIL) << "no row has that key";
    EXPECT_FALSE(rm.rMsg.empty());

    ProjectRow unsaved;
    EXPECT_EQ(unsaved.delself(0).rCode, RUN_FAIL);
    EXPECT_EQ(p.delself(0).rCode, RUN_SUCCESS);
    // The row is already gone, so a second delete has to fail instead of passing as done.
    EXPECT_EQ(p.delself(0).rCode, RUN_FAIL);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project"), "0");
}

TEST_F(CommonTest, AStoreThatFailsReturnsTheReasonAndChangesNothing)
{
    int id = saveProject("a", "x", 0);
    // The triggers are created after the first row is saved, or they would block that one too.
    // RAISE(ABORT) makes SQLite refuse the statement with the given text, which must reach the
    // caller's message.
    ASSERT_EQ(vtrtest::execSql(db, "CREATE TRIGGER t1 BEFORE INSERT ON T_M_Project BEGIN "
                                   "SELECT RAISE(ABORT, 'no inserts'); END;"
                                   "CREATE TRIGGER t2 BEFORE UPDATE ON T_M_Project BEGIN "
                                   "SELECT RAISE(ABORT, 'no updates'); END;"),
              "");
    ProjectRow fresh;
    ResultMsg rm = fresh.save(0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("no inserts"), std::string::npos) << rm.rMsg;
    // The key stays unset, so the object still counts as not stored after the failed insert.
    EXPECT_EQ(fresh._ID, -1);

    ProjectRow old;
    // Setting the key by hand is enough to send save() down the update path, without loading the
    // row first.
    old._ID = id;
    old.values["Name"] = "b";
    rm = old.save(0);
    EXPECT_NE(rm.rMsg.find("no updates"), std::string::npos) << rm.rMsg;
    EXPECT_EQ(vtrtest::querySql(db, "SELECT group_concat(Name) FROM T_M_Project"), "a");
}

TEST_F(CommonTest, FindByIDLeavesThePointerAloneWhenNothingMatches)
{
    int id = saveProject("p", "a", 0);
    DAO* p = nullptr;
    // The only row has the key `id`, so id + 1 matches nothing. That still returns RUN_SUCCESS, so
    // callers have to set the pointer to null first and test it afterwards.
    ASSERT_EQ(DAOFinder().findByID("ProjectRow", id + 1, p).rCode, RUN_SUCCESS);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(DAOFinder().findByID("ProjectRow", id, p).rCode, RUN_SUCCESS);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_ID, id);
    EXPECT_EQ(static_cast<ProjectRow*>(p)->values["Name"], "p");
    delete p;
}

TEST_F(CommonTest, UnregisteredClassesAreAClearFailure)
{
    std::list<DAO*> list;
    ResultMsg rm = DAOFinder().findAll("NoSuchDAO", list);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("NoSuchDAO"), std::string::npos);
    DAO* p = nullptr;
    EXPECT_EQ(DAOFinder().findByID("NoSuchDAO", 1, p).rCode, RUN_FAIL);
    EXPECT_TRUE(list.empty());
}

TEST_F(CommonTest, FindersAppendInKeyOrderOrInTheOrderAsked)
{
    saveProject("a", "x", 1, "2024-01-02");
    saveProject("b", "y", 2, "2024-01-03");
    saveProject("c", "x", 1, "2024-01-01");
    std::list<DAO*> list;
    DAOFinder f;
    // Without an order clause the rows come in the order of their keys, which here is the order of
    // saving.
    EXPECT_EQ(found(f.findAll("ProjectRow", list), list),
              (std::vector<std::string>{"a", "b", "c"}));

    IOrderClause newest;
    // Surrounding spaces and a different case in the column name are accepted. By date, newest
    // first, the rows are b (01-03), a (01-02) and c (01-01).
    newest.orderType = " DESC ";
    newest.orderColumn = " updateTime ";
    EXPECT_EQ(found(f.findAll("ProjectRow", list, &newest), list),
              (std::vector<std::string>{"b", "a", "c"}));
    IOrderClause byName;
    byName.orderColumn = "_name";
    EXPECT_EQ(found(f.findByOneAttr("ProjectRow", "_author", "  like  ", "'x'", list, &byName),
                    list),
              (std::vector<std::string>{"a", "c"}));
    IOrderClause bad;
    // An order clause is refused unless its column and its direction are each a plain, known term.
    bad.orderColumn = "Name; DROP TABLE T_M_Project";
    EXPECT_EQ(f.findAll("ProjectRow", list, &bad).rCode, RUN_FAIL);
    bad.orderColumn = "Name";
    bad.orderType = "DESC, 1";
    EXPECT_EQ(f.findAll("ProjectRow", list, &bad).rCode, RUN_FAIL);

    // The caller's list keeps what it held.
    ProjectRow* mine = new ProjectRow();
    // Made with new because the list is freed as a whole at the end. The three saved projects go
    // behind it, which gives 4 entries and shows that the two refused calls added none.
    list.push_back(mine);
    ASSERT_EQ(f.findAll("ProjectRow", list).rCode, RUN_SUCCESS);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front(), mine);
    T_deletePtrList(list);
}

TEST_F(CommonTest, ManyAttributeFindersJoinWithAndOrOr)
{
    saveProject("a", "x", 1);
    saveProject("b", "y", 2);
    saveProject("c", "x", 2);
    std::list<DAO*> list;
    DAOFinder f;
    // The lists are read in step: the first attribute goes with the first operator and value, and
    // so on. Only c has both author x and focus 2.
    EXPECT_EQ(found(f.findByManyAndAttr("ProjectRow", {"_author", "_focus"}, {" = ", " = "},
                                        {"'x'", "2"}, list),
                    list),
              (std::vector<std::string>{"c"}));
    // With "or", a matches by its name and b and c by their focus. Each row appears once, in key
    // order.
    EXPECT_EQ(found(f.findByManyOrAttr("ProjectRow", {"_name", "_focus"}, {"= ", "= "},
                                       {"'a'", "2"}, list),
                    list),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(found(f.findByManyAndAttr("ProjectRow", {"_focus"}, {" <= "}, {"1"}, list), list),
              (std::vector<std::string>{"a"}));
    EXPECT_EQ(f.findByManyAndAttr("ProjectRow", {"_author", "_focus"}, {" = "}, {"'x'"}, list)
                  .rCode,
              RUN_FAIL)
        << "lists of different lengths";
}

TEST_F(CommonTest, MemberNamesMapToTheirColumns)
{
    ColumnRow col;
    col.values = {{"Name", "c"}, {"T_M_EntityTableID", "7"}};
    ASSERT_EQ(col.save(0).rCode, RUN_SUCCESS);
    FindByRow fb;
    fb.values = {{"MName_2", "byName"}, {"Mt_M_EntityTableID_2", "7"}, {"MType_2", "3"}};
    ASSERT_EQ(fb.save(0).rCode, RUN_SUCCESS);
    DictDataRow dd;
    dd.values = {{"MCode_2", "5"}, {"MRDictItemID_2", "2"}};
    ASSERT_EQ(dd.save(0).rCode, RUN_SUCCESS);
    ProjectRow p;
    p.values = {{"Name", "p"}, {"Author", "au"}, {"UID", "G-1"}};
    ASSERT_EQ(p.save(0).rCode, RUN_SUCCESS);

    // A member name is an underscore and the column name with a small first letter, so _uID means
    // UID. The same member _t_M_EntityTableID leads to T_M_EntityTableID in one table and to
    // Mt_M_EntityTableID_2 in another. The plain column name works too. The _ID case counts on the
    // project being the first row of a new table, with key 1.
    struct Case {
        const char* cls;
        const char* member;
        const char* value;
        bool found;
    } cases[] = {
        {"ProjectRow", "_author", "'au'", true},
        {"ProjectRow", "_uID", "'G-1'", true},
        {"ProjectRow", "_name", "'p'", true},
        {"ProjectRow", "_ID", "1", true},
        {"ProjectRow", "Author", "'au'", true},
        {"ColumnRow", "_t_M_EntityTableID", "7", true},
        {"FindByRow", "_t_M_EntityTableID", "7", true},
        {"FindByRow", "_name", "'byName'", true},
        {"FindByRow", "_type", "3", true},
        {"DictDataRow", "_code", "5", true},
        {"DictDataRow", "_rDictItemID", "2", true},
        {"ProjectRow", "_author", "'nobody'", false},
    };
    for (const Case& c : cases) {
        std::list<DAO*> list;
        ResultMsg rm = DAOFinder().findByOneAttr(c.cls, c.member, "  =  ", c.value, list);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << c.cls << " " << c.member << ": " << rm.rMsg;
        // A search without a match is a success with an empty list, as the last case shows.
        EXPECT_EQ(list.size(), c.found ? 1u : 0u) << c.cls << " " << c.member;
        T_deletePtrList(list);
    }
}

TEST_F(CommonTest, UnsafeAttributesOperatorsAndValuesAreRefused)
{
    saveProject("a", "x", 1);
    // Each case spoils one of the three parts. A value must be a single quoted text with inner
    // quotes doubled, or a plain decimal number, so 'it's', 0x10 and the empty value are all
    // refused.
    struct Case {
        const char* attribute;
        const char* op;
        const char* value;
    } cases[] = {
        {"_nope", "=", "1"},
        {"_name; DROP TABLE T_M_Project", "=", "'a'"},
        {"_focus", "= 1 OR 1 = 1 --", "1"},
        {"_focus", "IN", "(1)"},
        {"_focus", "", "1"},
        {"_name", "=", "a"},
        {"_name", "=", "'a' OR '1'='1'"},
        {"_name", "=", "'it's'"},
        {"_focus", "=", "1 OR 1=1"},
        {"_focus", "=", ""},
        {"_focus", "=", "0x10"},
    };
    for (const Case& c : cases) {
        std::list<DAO*> list;
        ResultMsg rm = DAOFinder().findByOneAttr("ProjectRow", c.attribute, c.op, c.value, list);
        EXPECT_EQ(rm.rCode, RUN_FAIL) << c.attribute << " " << c.op << " " << c.value;
        EXPECT_FALSE(rm.rMsg.empty());
        EXPECT_TRUE(list.empty());
    }
    // The row and its table are still there, so none of the refused texts was run as SQL.
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project"), "1");
}

TEST_F(CommonTest, QuotedValuesAreExactText)
{
    saveProject("O'Brien", "x", 1);
    saveProject("50%", "x", 1);
    saveProject("500", "x", 1);
    saveProject("Abc", "x", 1);
    // Here "like" respects case, so 'abc' does not find Abc, although SQLite ignores the case of
    // ASCII letters by default. % and _ are wildcards only with "like": '50%' finds 50% and 500
    // there but just 50% with "=". '5_0' finds 500 and not 50%, whose third character is no 0.
    struct Case {
        const char* op;
        const char* value;
        std::vector<std::string> expected;
    } cases[] = {
        {"  like  ", "'O''Brien'", {"O'Brien"}},
        {"  like  ", "'abc'", {}},
        {"  like  ", "'Abc'", {"Abc"}},
        {"  like  ", "'50%'", {"50%", "500"}},
        {"  =  ", "'50%'", {"50%"}},
        {"  like  ", "'5_0'", {"500"}},
        {"  <>  ", "'Abc'", {"O'Brien", "50%", "500"}},
    };
    for (const Case& c : cases) {
        std::list<DAO*> list;
        EXPECT_EQ(found(DAOFinder().findByOneAttr("ProjectRow", "_name", c.op, c.value, list), list),
                  c.expected)
            << c.op << c.value;
    }
}

TEST_F(CommonTest, RelationToolLinksAndUnlinksChildren)
{
    ProjectRow parent;
    ASSERT_EQ(parent.save(0).rCode, RUN_SUCCESS);

    struct Child : DictDataRow {
        int fk = 0;
        ResultMsg save(int commitType) override
        {
            // The mapper writes `values` and knows nothing of `fk`, so the link has to be copied
            // over before the base class stores the row.
            values["MRDictItemID_2"] = std::to_string(fk);
            ++saves;
            return DictDataRow::save(commitType);
        }
        int saves = 0;
    } child;
    RelationDataTool tool(&parent);
    // `fk` is passed by reference. The tool puts the parent's key into it and then calls the
    // child's save(), in that order, or the old link would be stored.
    ASSERT_EQ(tool.add1N(&child, child.fk, 0).rCode, RUN_SUCCESS);
    EXPECT_EQ(child.fk, parent._ID);
    EXPECT_EQ(child.saves, 1) << "the child's own save stores it";
    EXPECT_GT(child._ID, 0);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT MRDictItemID_2 FROM T_M_DictData_2"),
              std::to_string(parent._ID));
    // Unlinking sets the link to 0 and saves again. The child's row itself stays in the table.
    ASSERT_EQ(tool.remove1N(&child, child.fk, 0).rCode, RUN_SUCCESS);
    EXPECT_EQ(child.fk, 0);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT MRDictItemID_2 FROM T_M_DictData_2"), "0");

    int fk = 5;
    EXPECT_EQ(tool.add1N(nullptr, fk, 0).rCode, RUN_FAIL);
    // This parent has no key yet that a child could point to, so the call fails before the child
    // is saved, and `saves` stays 0.
    ProjectRow unsaved;
    Child other;
    EXPECT_EQ(RelationDataTool(&unsaved).add1N(&other, other.fk, 0).rCode, RUN_FAIL);
    EXPECT_EQ(other.saves, 0);
    EXPECT_EQ(RelationDataTool(nullptr).add1N(&other, other.fk, 0).rCode, RUN_FAIL);
}

TEST_F(CommonTest, MapDataAndClassNames)
{
    ProjectRow p;
    p.values["Name"] = "n";
    std::map<std::string, std::string> m;
    p.toMapData(m);
    EXPECT_EQ(m["Name"], "n");
    // A column that was never set is in the map as well. count is used because operator[] would
    // insert the entry it is meant to check.
    EXPECT_EQ(m.count("Author"), 1u);
    DAO* copy = nullptr;
    // The map is turned into a new object, separate from `p`, which the test has to delete.
    p.transfromMapData(m, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<ProjectRow*>(copy)->values["Name"], "n");
    delete copy;
    // ProjectRow is only an alias in C++. The expected name is the one under which the class is
    // registered for the finders.
    EXPECT_EQ(p.GetDAOClassName(), "ProjectRow");
}

TEST_F(CommonTest, DelAllEmptiesTheTable)
{
    saveProject("a", "x", 1);
    saveProject("b", "x", 1);
    // Needs no key: the object only tells which table to empty, and its own row was never stored.
    ProjectRow p;
    EXPECT_EQ(p.delAll(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project"), "0");
}

}  // namespace
