// Projects, their mapper and finders, and the store of metadata objects with
// the stamp of the current project's update time, against a real
// configuration database in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "M_ProjectDAO.h"
#include "M_ProjectMapper.h"
#include "M_TLXObjectDAO.h"
#include "MapperColumns.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

using vtrtest::startsWith;

const std::string kStampPrefix = "数据已保存。WARNING:但更新项目更新时间出错。";
const std::string kNoProjectPrefix =
    "数据已保存。WARNING：但找不到当前项目，无法更新更新时间。projectID = ";
const std::string kStoreErrorPrefix = "ERROR:M_ObjectDAO::save()出错。";

/// A dictionary item as the smallest non-project object: a class on
/// M_TLXObjectDAO over the catalog table "T_M_DictItem_2".
class TestDictItemDAO : public M_TLXObjectDAO {
public:
    Mapper* createMapper() override;

    std::string _dictName;
    std::string _innerName;
};

class TestDictItemMapper : public subDBMapper {
public:
    TestDictItemMapper() { _entityInnerName = "T_M_DictItem_2"; }

    int doSave(ITableData& tableData, DAO* pdao) override
    {
        return Columns::save(kColumns, _entityInnerName, tableData, pdao);
    }
    DAO* doLoad(ITableData& qd) override { return Columns::load(kColumns, qd); }

private:
    using Columns = MapperColumns<TestDictItemDAO>;
    static constexpr Columns::Column kColumns[] = {
        Columns::text("MDictName_2", &TestDictItemDAO::_dictName),
        Columns::text("MInnerName_2", &TestDictItemDAO::_innerName),
    };
};

Mapper* TestDictItemDAO::createMapper()
{
    return new TestDictItemMapper();
}

/// Owns what a finder hands back.
template <class T>
struct OwnedList {
    std::list<T*> items;
    ~OwnedList() { T_deletePtrList(items); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const T* p : items) {
            out.push_back(p ? p->_name : "<null>");
        }
        return out;
    }

    std::vector<std::string> sortedNames() const
    {
        std::vector<std::string> out = names();
        std::sort(out.begin(), out.end());
        return out;
    }
};

/// A project with every column set to something other than its default.
M_ProjectDAO fullProject()
{
    M_ProjectDAO p;
    p._author = "作者 O'Neil";
    p._createTime = "2024-10-29 14:03:07";
    p._focus = 7;
    p._name = "项目'甲'";
    p._openTime = "2024-10-30 08:00:00";
    p._type = -3;
    p._uID = "0A1B2C3D-0001-0002-0003-0405060708AB";
    p._updateTime = "2024-10-31 23:59:59";
    return p;
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

struct MapperDeleter {
    void operator()(Mapper* m) const { releaseMapper(m); }
};
using MapperPtr = std::unique_ptr<Mapper, MapperDeleter>;

MapperPtr projectMapper()
{
    M_ProjectDAO p;
    return MapperPtr(p.createMapper());
}

}  // namespace

// ---------------------------------------------------------------- mapper --

TEST(ProjectMapper, WritesEveryColumnInTableOrderAndNeverTheKey)
{
    M_ProjectDAO p = fullProject();
    p._ID = 42;
    MapperPtr mapper = projectMapper();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->_entityInnerName, "T_M_Project");

    ITableData row;
    ASSERT_EQ(mapper->doSave(row, &p), RUN_SUCCESS);
    EXPECT_EQ(row._tableInnerName, "T_M_Project");
    ASSERT_EQ(row._colNum, 8);

    struct Slot {
        const char* name;
        int type;
        std::string value;
    };
    const Slot expected[] = {
        {"Author", COL_TYPE_STRING, p._author},
        {"CreateTime", COL_TYPE_STRING, p._createTime},
        {"Focus", COL_TYPE_INT, "7"},
        {"Name", COL_TYPE_STRING, p._name},
        {"OpenTime", COL_TYPE_STRING, p._openTime},
        {"Type", COL_TYPE_INT, "-3"},
        {"UID", COL_TYPE_STRING, p._uID},
        {"UpdateTime", COL_TYPE_STRING, p._updateTime},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(row._cloInnerName[i], expected[i].name);
        EXPECT_EQ(row._colType[i], expected[i].type);
        EXPECT_EQ(row._colValue[i], expected[i].value);
    }
    for (int i = 0; i < ITABLEDATA_MAX_COLS; ++i) {
        EXPECT_NE(row._cloInnerName[i], "id") << "slot " << i;
    }
}

TEST(ProjectMapper, LoadOfSavedRowGivesBackEveryMember)
{
    const M_ProjectDAO original = fullProject();
    MapperPtr mapper = projectMapper();
    ITableData row;
    M_ProjectDAO copy = original;
    ASSERT_EQ(mapper->doSave(row, &copy), RUN_SUCCESS);
    row._cloInnerName[row._colNum] = "id";  // the store adds the key
    row._colValue[row._colNum] = "42";

    std::unique_ptr<DAO> loaded(mapper->doLoad(row));
    auto* p = dynamic_cast<M_ProjectDAO*>(loaded.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_ID, 42);
    EXPECT_EQ(p->_daoKind, 100);
    EXPECT_EQ(p->_author, original._author);
    EXPECT_EQ(p->_createTime, original._createTime);
    EXPECT_EQ(p->_focus, original._focus);
    EXPECT_EQ(p->_name, original._name);
    EXPECT_EQ(p->_openTime, original._openTime);
    EXPECT_EQ(p->_type, original._type);
    EXPECT_EQ(p->_uID, original._uID);
    EXPECT_EQ(p->_updateTime, original._updateTime);
}

TEST(ProjectMapper, SaveOfNullFailsAndLeavesRowUntouched)
{
    MapperPtr mapper = projectMapper();
    ITableData row;
    row._tableInnerName = "before";
    row._cloInnerName[0] = "keep";
    row._colType[0] = 9;
    row._colValue[0] = "v";
    row._colNum = 5;

    EXPECT_EQ(mapper->doSave(row, nullptr), RUN_FAIL);
    EXPECT_EQ(row._tableInnerName, "before");
    EXPECT_EQ(row._cloInnerName[0], "keep");
    EXPECT_EQ(row._colType[0], 9);
    EXPECT_EQ(row._colValue[0], "v");
    EXPECT_EQ(row._colNum, 5);
}

TEST(ProjectMapper, LoadOfRowLackingColumnsGivesDefaults)
{
    MapperPtr mapper = projectMapper();
    ITableData row;  // only the key and the name
    row._cloInnerName[0] = "Name";
    row._colValue[0] = "p";
    row._cloInnerName[1] = "id";
    row._colValue[1] = "5";
    row._colNum = 2;

    std::unique_ptr<DAO> loaded(mapper->doLoad(row));
    auto* p = dynamic_cast<M_ProjectDAO*>(loaded.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_ID, 5);
    EXPECT_EQ(p->_name, "p");
    EXPECT_EQ(p->_focus, 0);
    EXPECT_EQ(p->_type, 0);
    EXPECT_EQ(p->_author, "");
    EXPECT_EQ(p->_uID, "");
    EXPECT_EQ(p->_updateTime, "");

    ITableData empty;
    std::unique_ptr<DAO> bare(mapper->doLoad(empty));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->_ID, 0);
}

// -------------------------------------------------------------- database --

class ProjectDB : public ::testing::Test {
protected:
    void SetUp() override
    {
        _db = _dir.file("config.db");
        ResultMsg created = VantorNew::createVtrConfigDB(_db);
        ASSERT_EQ(created.rCode, RUN_SUCCESS) << created.rMsg;
        ResultMsg set = VantorNew::setCurrVtrConfigDB(_db);
        ASSERT_EQ(set.rCode, RUN_SUCCESS) << set.rMsg;
        _DAOTypeObjectMap["M_ProjectDAO"] = M_ProjectDAO::createObject;
        M_ProjectDAO::setCurrProjectID(-1);
    }

    /// Stores a project and returns its new key.
    int addProject(const std::string& name, const std::string& updateTime = "2024-01-01 00:00:00",
                   const std::string& author = "", int focus = 0, int type = 0,
                   const std::string& uid = "")
    {
        M_ProjectDAO p;
        p._name = name;
        p._updateTime = updateTime;
        p._author = author;
        p._focus = focus;
        p._type = type;
        ResultMsg r = p.save(0);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_EQ(r.rMsg, "") << "a project store carries no warning";
        // The project's own save gives it a GUID; these finders need the
        // exact UID text, so it is stored past that rule.
        p._uID = uid;
        r = p.M_ObjectDAO::save(0);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_GT(p._ID, 0);
        return p._ID;
    }

    std::string updateTimeOf(int id)
    {
        return vtrtest::querySql(
            _db, "SELECT UpdateTime FROM T_M_Project WHERE id = " + std::to_string(id));
    }

    void setUpdateTime(int id, const std::string& stamp)
    {
        ASSERT_EQ(vtrtest::execSql(_db, "UPDATE T_M_Project SET UpdateTime = '" + stamp +
                                            "' WHERE id = " + std::to_string(id)),
                  "");
    }

    vtrtest::TempDir _dir;
    std::string _db;
};

TEST_F(ProjectDB, FindByIDReadsTheStoredRow)
{
    M_ProjectDAO stored = fullProject();
    ASSERT_EQ(stored.save(0).rCode, RUN_SUCCESS);

    M_ProjectDAO* found = nullptr;
    ResultMsg r = M_ProjectDAO::FindByID(stored._ID, found);
    std::unique_ptr<M_ProjectDAO> owned(found);
    EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->_ID, stored._ID);
    EXPECT_EQ(found->_name, stored._name);
    EXPECT_EQ(found->_author, stored._author);
    EXPECT_EQ(found->_createTime, stored._createTime);
    EXPECT_EQ(found->_focus, stored._focus);
    EXPECT_EQ(found->_openTime, stored._openTime);
    EXPECT_EQ(found->_type, stored._type);
    EXPECT_EQ(found->_uID, stored._uID);
    EXPECT_EQ(found->_updateTime, stored._updateTime);
}

TEST_F(ProjectDB, FindByIDWithoutMatchLeavesCallersPointer)
{
    const int id = addProject("only");
    M_ProjectDAO sentinel;
    M_ProjectDAO* p = &sentinel;
    M_ProjectDAO::FindByID(id + 100, p);
    EXPECT_EQ(p, &sentinel);
    M_ProjectDAO::FindByID(-1, p);
    EXPECT_EQ(p, &sentinel);
}

TEST_F(ProjectDB, AttributeFinders)
{
    addProject("Alpha", "2024-01-01 00:00:00", "Li", 1, 2, "UID-A");
    addProject("Alpha2", "2024-01-01 00:00:00", "Li Wei", 0, 20, "UID-A2");
    addProject("O'Brien", "2024-01-01 00:00:00", "O'Neil", 1, 3, "UID-'");
    addProject("50%", "2024-01-01 00:00:00", "", 0, 0, "");
    addProject("500 units");
    addProject("a_c");
    addProject("abc");
    addProject("ac");
    addProject("a项c");  // one double-byte character between a and c
    addProject("项目");
    const std::string longName(5000, 'L');
    addProject(longName);

    using Finder = ResultMsg (*)(std::string, std::list<M_ProjectDAO*>&);
    struct TextCase {
        const char* what;
        Finder find;
        std::string value;
        std::vector<std::string> names;  // sorted
    };
    const TextCase textCases[] = {
        {"name matches whole text only", M_ProjectDAO::FindByName, "Alpha", {"Alpha"}},
        {"name is case-sensitive", M_ProjectDAO::FindByName, "alpha", {}},
        {"name with a quote", M_ProjectDAO::FindByName, "O'Brien", {"O'Brien"}},
        {"percent keeps its meaning", M_ProjectDAO::FindByName, "50%", sorted({"50%", "500 units"})},
        {"underscore is one character", M_ProjectDAO::FindByName, "a_c", sorted({"a_c", "abc", "a项c"})},
        {"double-byte name", M_ProjectDAO::FindByName, "项目", {"项目"}},
        {"long value", M_ProjectDAO::FindByName, longName, {longName}},
        {"no such name", M_ProjectDAO::FindByName, "Beta", {}},
        {"author", M_ProjectDAO::FindByAuthor, "Li", {"Alpha"}},
        {"author with a quote", M_ProjectDAO::FindByAuthor, "O'Neil", {"O'Brien"}},
        {"uid", M_ProjectDAO::FindByUID, "UID-A", {"Alpha"}},
        {"uid that is a quote", M_ProjectDAO::FindByUID, "UID-'", {"O'Brien"}},
    };
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.what);
        OwnedList<M_ProjectDAO> found;
        ResultMsg r = c.find(c.value, found.items);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_EQ(found.sortedNames(), c.names);
    }

    using IntFinder = ResultMsg (*)(int, std::list<M_ProjectDAO*>&);
    struct IntCase {
        const char* what;
        IntFinder find;
        int value;
        std::vector<std::string> names;
    };
    const IntCase intCases[] = {
        {"focus", M_ProjectDAO::FindByFocus, 1, sorted({"Alpha", "O'Brien"})},
        {"type", M_ProjectDAO::FindByType, 2, {"Alpha"}},  // not 20
        {"type none", M_ProjectDAO::FindByType, 99, {}},
    };
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.what);
        OwnedList<M_ProjectDAO> found;
        ResultMsg r = c.find(c.value, found.items);
        EXPECT_EQ(r.rCode, RUN_SUCCESS) << r.rMsg;
        EXPECT_EQ(found.sortedNames(), c.names);
    }
}

TEST_F(ProjectDB, FindAllListsLatestUpdateFirstAndAppends)
{
    addProject("middle", "2024-05-01 10:00:00");
    addProject("oldest", "2023-12-31 23:59:59");
    addProject("newest", "2024-05-01 10:00:01");

    OwnedList<M_ProjectDAO> found;
    found.items.push_back(new M_ProjectDAO());
    found.items.back()->_name = "held";

    ASSERT_EQ(M_ProjectDAO::FindAll(found.items).rCode, RUN_SUCCESS);
    ASSERT_EQ(M_ProjectDAO::FindAll(found.items).rCode, RUN_SUCCESS);
    const std::vector<std::string> expected = {"held",   "newest", "middle", "oldest",
                                               "newest", "middle", "oldest"};
    EXPECT_EQ(found.names(), expected);
}

TEST_F(ProjectDB, FindersPassTheLibraryResultOn)
{
    addProject("p");
    // After a failed switch the configuration database fails every call.
    ASSERT_NE(VantorNew::setCurrVtrConfigDB(_dir.file("missing.db")).rCode, RUN_SUCCESS);

    std::list<DAO*> raw;
    ResultMsg library = DAOFinder().findByOneAttr("M_ProjectDAO", "_name", "  like  ", "'p'", raw);
    ASSERT_NE(library.rCode, RUN_SUCCESS);
    T_deletePtrList(raw);

    OwnedList<M_ProjectDAO> found;
    ResultMsg r = M_ProjectDAO::FindByName("p", found.items);
    EXPECT_EQ(r.rCode, library.rCode);
    EXPECT_EQ(r.rMsg, library.rMsg);
    EXPECT_TRUE(found.items.empty());
}

// ------------------------------------------------- store and the stamp --

TEST_F(ProjectDB, StoreWithoutCurrentProjectWarnsWithItsID)
{
    const int existing = addProject("p");
    struct Case {
        int current;
        std::string suffix;
    };
    const Case cases[] = {{-1, "-1"}, {existing + 7, std::to_string(existing + 7)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        M_ProjectDAO::setCurrProjectID(c.current);
        TestDictItemDAO item;
        item._dictName = "d";
        ResultMsg r = item.save(0);
        EXPECT_EQ(r.rCode, RUN_SUCCESS);
        EXPECT_EQ(r.rMsg, kNoProjectPrefix + c.suffix);
        EXPECT_GT(item._ID, 0) << "the object is stored all the same";
    }
    EXPECT_EQ(vtrtest::querySql(_db, "SELECT COUNT(*) FROM T_M_DictItem_2"), "2");
}

TEST_F(ProjectDB, StoreStampsOnlyTheCurrentProject)
{
    const int current = addProject("current", "2000-01-01 00:00:00");
    const int other = addProject("other", "2000-01-01 00:00:00");
    M_ProjectDAO::setCurrProjectID(current);

    TestDictItemDAO item;
    item._innerName = "T_Dict";
    ResultMsg r = item.save(0);
    EXPECT_EQ(r.rCode, RUN_SUCCESS);
    EXPECT_EQ(r.rMsg, "");
    EXPECT_EQ(vtrtest::querySql(_db, "SELECT MInnerName_2 FROM T_M_DictItem_2 WHERE id = " +
                                         std::to_string(item._ID)),
              "T_Dict");

    const std::string stamp = updateTimeOf(current);
    EXPECT_NE(stamp, "2000-01-01 00:00:00");
    EXPECT_EQ(stamp.size(), 19u) << stamp;
    EXPECT_EQ(updateTimeOf(other), "2000-01-01 00:00:00");

    // An update of a stored object stamps too.
    setUpdateTime(current, "2000-01-01 00:00:00");
    item._innerName = "T_Dict2";
    EXPECT_EQ(item.save(0).rCode, RUN_SUCCESS);
    EXPECT_NE(updateTimeOf(current), "2000-01-01 00:00:00");
}

TEST_F(ProjectDB, FailedStampOfCurrentProjectIsOnlyAWarning)
{
    const int current = addProject("current", "2000-01-01 00:00:00");
    M_ProjectDAO::setCurrProjectID(current);
    ASSERT_EQ(vtrtest::execSql(_db, "CREATE TRIGGER no_project_update BEFORE UPDATE ON "
                                    "\"T_M_Project\" BEGIN SELECT RAISE(ABORT,'x'); END;"),
              "");

    TestDictItemDAO item;
    ResultMsg r = item.save(0);
    EXPECT_EQ(r.rCode, RUN_SUCCESS);
    EXPECT_TRUE(startsWith(r.rMsg, kStampPrefix)) << r.rMsg;
    EXPECT_GT(r.rMsg.size(), kStampPrefix.size()) << "the project's own message follows";
    EXPECT_GT(item._ID, 0);
    EXPECT_EQ(updateTimeOf(current), "2000-01-01 00:00:00");
}

TEST_F(ProjectDB, StoringAProjectNeverStampsAnother)
{
    const int current = addProject("current", "2000-01-01 00:00:00");
    for (int currentID : {-1, current}) {
        SCOPED_TRACE(currentID);
        M_ProjectDAO::setCurrProjectID(currentID);
        M_ProjectDAO other;
        other._name = "other";
        other._updateTime = "2001-01-01 00:00:00";
        ResultMsg added = other.save(0);
        EXPECT_EQ(added.rCode, RUN_SUCCESS);
        EXPECT_EQ(added.rMsg, "");
        other._author = "changed";
        ResultMsg updated = other.save(0);
        EXPECT_EQ(updated.rCode, RUN_SUCCESS);
        EXPECT_EQ(updated.rMsg, "");
        EXPECT_EQ(updateTimeOf(current), "2000-01-01 00:00:00");
        EXPECT_EQ(updateTimeOf(other._ID), "2001-01-01 00:00:00");
    }
}

TEST_F(ProjectDB, FailedStoreCarriesTheErrorPrefix)
{
    const int current = addProject("current", "2000-01-01 00:00:00");
    M_ProjectDAO::setCurrProjectID(current);
    for (const char* table : {"T_M_Project", "T_M_DictItem_2"}) {
        ASSERT_EQ(vtrtest::execSql(_db, std::string("CREATE TRIGGER \"no_insert_") + table +
                                            "\" BEFORE INSERT ON \"" + table +
                                            "\" BEGIN SELECT RAISE(ABORT,'x'); END;"),
                  "");
    }

    M_ProjectDAO project;
    ResultMsg r = project.save(0);
    EXPECT_NE(r.rCode, RUN_SUCCESS);
    EXPECT_TRUE(startsWith(r.rMsg, kStoreErrorPrefix)) << r.rMsg;

    TestDictItemDAO item;
    r = item.save(0);
    EXPECT_NE(r.rCode, RUN_SUCCESS);
    EXPECT_TRUE(startsWith(r.rMsg, kStoreErrorPrefix)) << r.rMsg;
    EXPECT_EQ(updateTimeOf(current), "2000-01-01 00:00:00") << "a failed store stamps nothing";

    // An update of a row that is gone fails the same way.
    ASSERT_EQ(vtrtest::execSql(_db, "DELETE FROM T_M_Project"), "");
    M_ProjectDAO gone;
    gone._ID = current;
    r = gone.save(0);
    EXPECT_NE(r.rCode, RUN_SUCCESS);
    EXPECT_TRUE(startsWith(r.rMsg, kStoreErrorPrefix)) << r.rMsg;
}

TEST(ObjectKinds, ConstructorsWriteTheMostDerivedKind)
{
    EXPECT_EQ(M_ObjectDAO()._daoKind, 3);
    EXPECT_EQ(M_TLXObjectDAO()._daoKind, 4);
    EXPECT_EQ(TestDictItemDAO()._daoKind, 4);
    EXPECT_EQ(M_ProjectDAO()._daoKind, 100);
}
