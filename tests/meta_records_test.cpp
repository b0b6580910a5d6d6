// The DAO/Mapper pairs of the find-by and delete-by interfaces, the scene
// information, the folder-table and model-table relations and the normal
// columns: their column lists and defaults, rows that survive a store and a
// load, the member names by which finders address their columns, and the
// indexes that serve their finders.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "DAOFinderTools.h"
#include "M_DelByInterfaceDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ObjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "Mapper.h"
#include "StringHelper.h"
#include "TestSupport.h"

using namespace VantorSpace;

namespace {

/// One column of a meta table: name, type code, the value a new object
/// writes, and the DAO member name that finders use for it.
struct ColumnSpec {
    const char* name;
    int type;
    // Held as text, because the rows that mappers write carry numbers as strings too.
    const char* defaultValue;
    const char* member;
};

/// The class's own FindByID, on the caller's pointer `out` (an object of
/// the class or null).
using FindByIDFn = ResultMsg (*)(int id, DAO*& out);

// Wraps a class's FindByID so that all classes can be called through one function type. A DAO
// pointer cannot be bound to a reference to an X pointer, so the call works on a converted copy
// and writes that back, which also returns an untouched caller's object. The lambda captures
// nothing and so converts to a plain function pointer.
#define OWN_FIND_BY_ID(X)                                  \
    [](int id, DAO*& out) {                                \
        X* p = dynamic_cast<X*>(out);                      \
        ResultMsg r = X::FindByID(id, p);                  \
        out = p;                                           \
        return r;                                          \
    }

/// The members of an object of the class as text, in the order of its
/// table's columns, read directly and not through the mapper.
using MembersFn = std::vector<std::string> (*)(DAO* dao);

// What the tests know about one DAO class. Position i means the same column in the column list, in
// the text from the members function and in the row a mapper writes, so a new column needs its
// place in both the list and the function.
struct PairCase {
    const char* className;
    DAO* (*create)();
    const char* table;
    // The value expected in _daoKind, both in a new object and in a loaded one.
    int kind;
    std::vector<ColumnSpec> columns;
    FindByIDFn findByID;
    MembersFn members;
};

const int I = COL_TYPE_INT;
const int S = COL_TYPE_STRING;

// Gives a number the text form in which rows hold it, so that members and row values can be
// compared with the same expected string.
std::string n(int value)
{
    return std::to_string(value);
}

std::vector<std::string> findByMembers(DAO* dao)
{
    // The object has to be of this class, since the result of the cast is used at once. The same
    // holds for the functions below, and pairCases puts each together with its own class.
    auto* o = dynamic_cast<M_FindByInterfaceDAO*>(dao);
    return {n(o->_bExport), o->_description, o->_name, o->_paraList, o->_sortAttributeList,
            n(o->_sortType), n(o->_type), n(o->_t_M_EntityTableID)};
}

std::vector<std::string> delByMembers(DAO* dao)
{
    auto* o = dynamic_cast<M_DelByInterfaceDAO*>(dao);
    return {n(o->_bExport), o->_description, o->_name, o->_paraList, n(o->_type),
            n(o->_t_M_EntityTableID)};
}

std::vector<std::string> sceneMembers(DAO* dao)
{
    auto* o = dynamic_cast<M_SceneInfoDAO*>(dao);
    // Height and width come last, after the model ID, because their columns stand at the end of
    // this table.
    return {n(o->_dataObjectId), n(o->_sceneType), n(o->_parentID),
            n(o->_parentType),   n(o->_x),         n(o->_y),
            n(o->_entityModelID), n(o->_height),   n(o->_width)};
}

std::vector<std::string> folderTableMembers(DAO* dao)
{
    auto* o = dynamic_cast<M_R_FolderTableDAO*>(dao);
    // The table ID comes before the folder ID here, the reverse of the finder's argument order.
    return {n(o->_t_M_EntityTableID), n(o->_t_M_FolderID)};
}

std::vector<std::string> modelTableMembers(DAO* dao)
{
    auto* o = dynamic_cast<M_R_ModelTableDAO*>(dao);
    return {n(o->_t_M_EntityModelID), n(o->_t_M_EntityTableID)};
}

std::vector<std::string> columnMembers(DAO* dao)
{
    auto* o = dynamic_cast<M_NormalColumnDAO*>(dao);
    // Follows the order of the columns and not that of the member names: _isPk stands between
    // _isOnly and _maxLength because MIsPk_2 has that place in the table.
    return {n(o->_addVersion),      n(o->_dataType),          o->_defaultValue,
            n(o->_delVersion),      o->_description,          o->_displayName,
            n(o->_fkTableID),       n(o->_fkType),            o->_innerName,
            n(o->_interfaceAttrType), n(o->_isAutoIncrement), n(o->_isDeleted),
            n(o->_isFindKey),       n(o->_isIndex),           n(o->_isOnly),
            n(o->_isPk),            n(o->_maxLength),         n(o->_minLength),
            o->_name,               n(o->_numLength),         n(o->_numPresision),
            n(o->_t_M_EntityTableID), n(o->_t_M_EntityViewID), n(o->_version)};
}

const std::vector<PairCase>& pairCases()
{
    // Built on the first call and shared by the tests after that. As a local static it does not
    // depend on the order in which globals of other files are set up.
    static const std::vector<PairCase> kCases = {
        {"M_FindByInterfaceDAO", M_FindByInterfaceDAO::createObject, "T_M_FindByInterface_2",
         DAO_KIND_TLX,
         {{"MBExport_2", I, "0", "_bExport"},
          {"MDescription_2", S, "", "_description"},
          {"MName_2", S, "", "_name"},
          {"MParaList_2", S, "", "_paraList"},
          {"MSortAttributeList_2", S, "", "_sortAttributeList"},
          {"MSortType_2", I, "0", "_sortType"},
          {"MType_2", I, "0", "_type"},
          {"Mt_M_EntityTableID_2", I, "0", "_t_M_EntityTableID"}},
         OWN_FIND_BY_ID(M_FindByInterfaceDAO), findByMembers},
        {"M_DelByInterfaceDAO", M_DelByInterfaceDAO::createObject, "T_M_DelByInterface_2",
         DAO_KIND_TLX,
         {{"MBExport_2", I, "0", "_bExport"},
          {"MDescription_2", S, "", "_description"},
          {"MName_2", S, "", "_name"},
          {"MParaList_2", S, "", "_paraList"},
          {"MType_2", I, "0", "_type"},
          {"Mt_M_EntityTableID_2", I, "0", "_t_M_EntityTableID"}},
         OWN_FIND_BY_ID(M_DelByInterfaceDAO), delByMembers},
        {"M_SceneInfoDAO", M_SceneInfoDAO::createObject, "T_M_SceneInfo_2", DAO_KIND_TLX,
         {{"MDataObjectId_2", I, "0", "_dataObjectId"},
          {"MSceneType_2", I, "0", "_sceneType"},
          {"MParentID_2", I, "0", "_parentID"},
          {"MParentType_2", I, "0", "_parentType"},
          {"MX_2", I, "0", "_x"},
          {"MY_2", I, "0", "_y"},
          {"MEntityModelID_2", I, "0", "_entityModelID"},
          {"MHeight_3", I, "0", "_height"},
          {"MWidth_3", I, "0", "_width"}},
         OWN_FIND_BY_ID(M_SceneInfoDAO), sceneMembers},
        {"M_R_FolderTableDAO", M_R_FolderTableDAO::createObject, "T_M_R_FolderTable",
         DAO_KIND_OBJECT,
         {{"T_M_EntityTableID", I, "0", "_t_M_EntityTableID"},
          {"T_M_FolderID", I, "0", "_t_M_FolderID"}},
         OWN_FIND_BY_ID(M_R_FolderTableDAO), folderTableMembers},
        {"M_R_ModelTableDAO", M_R_ModelTableDAO::createObject, "T_M_R_ModelTable",
         DAO_KIND_OBJECT,
         {{"T_M_EntityModelID", I, "0", "_t_M_EntityModelID"},
          {"T_M_EntityTableID", I, "0", "_t_M_EntityTableID"}},
         OWN_FIND_BY_ID(M_R_ModelTableDAO), modelTableMembers},
        {"M_NormalColumnDAO", M_NormalColumnDAO::createObject, "T_M_NormalColumn",
         DAO_KIND_OBJECT,
         {{"AddVersion", I, "0", "_addVersion"},
          {"DataType", I, "1", "_dataType"},
          {"DefaultValue", S, "", "_defaultValue"},
          {"DelVersion", I, "999999", "_delVersion"},
          {"Description", S, "", "_description"},
          {"DisplayName", S, "", "_displayName"},
          {"FkTableID", I, "-1", "_fkTableID"},
          {"FkType", I, "0", "_fkType"},
          {"InnerName", S, "", "_innerName"},
          {"InterfaceAttrType", I, "0", "_interfaceAttrType"},
          {"IsAutoIncrement", I, "0", "_isAutoIncrement"},
          {"IsDeleted", I, "0", "_isDeleted"},
          {"IsFindKey", I, "0", "_isFindKey"},
          {"IsIndex", I, "0", "_isIndex"},
          {"IsOnly", I, "0", "_isOnly"},
          {"MIsPk_2", I, "0", "_isPk"},
          {"MaxLength", I, "256", "_maxLength"},
          {"MinLength", I, "0", "_minLength"},
          {"Name", S, "", "_name"},
          {"NumLength", I, "10", "_numLength"},
          {"NumPresision", I, "3", "_numPresision"},
          {"T_M_EntityTableID", I, "-1", "_t_M_EntityTableID"},
          {"T_M_EntityViewID", I, "-1", "_t_M_EntityViewID"},
          {"Version", I, "0", "_version"}},
         OWN_FIND_BY_ID(M_NormalColumnDAO), columnMembers},
    };
    return kCases;
}

// Mappers are given back through releaseMapper and not with delete, and this lets a unique_ptr do
// so. A null mapper never gets here, because unique_ptr skips its deleter then.
struct MapperDeleter {
    void operator()(Mapper* m) const { releaseMapper(m); }
};
using MapperPtr = std::unique_ptr<Mapper, MapperDeleter>;

// Gives the caller ownership of the new mapper. Used as a temporary, it lives until the end of the
// full expression, which is long enough for a call such as doSave on the same line.
MapperPtr mapperOf(DAO& dao)
{
    return MapperPtr(dao.createMapper());
}

/// A value for column `i` that no other column and no other seed repeats;
/// text carries GBK characters and a single quote, but no like wildcard.
std::string distinctValue(const ColumnSpec& c, size_t i, int seed)
{
    // The column takes the hundreds and the seed the rest, so values stay distinct for seeds from
    // 1 to 99. Column 3 with seed 7 gives 307. The local name hides the function n within this
    // body.
    const int n = static_cast<int>(i) * 100 + seed;
    if (c.type == COL_TYPE_INT) {
        // Columns at odd positions get negative numbers, so 307 becomes -307 in column 3, and the
        // sign has to survive the store as well.
        return StringHelper::int2String(i % 2 == 0 ? n : -n);
    }
    // The quotes would break an SQL statement that put the text in without escaping it, and the
    // characters outside ASCII would show a wrong conversion on the way to the file or back.
    return "值'" + StringHelper::int2String(n) + "' 列";
}

/// A new object of the case's class whose every column holds distinctValue.
std::unique_ptr<DAO> objectWithDistinctValues(const PairCase& pc, int seed)
{
    // This object only supplies the mapper. The one returned is built by doLoad from the filled
    // row, so the values get in by the same path as those read from the database. The row has no
    // key, so the object receives one when it is stored.
    std::unique_ptr<DAO> proto(pc.create());
    MapperPtr mapper = mapperOf(*proto);
    ITableData row;
    // The count starts at zero and grows with each column, so it covers just the slots filled
    // here.
    row._colNum = 0;
    for (size_t i = 0; i < pc.columns.size(); ++i) {
        row._cloInnerName[i] = pc.columns[i].name;
        row._colType[i] = pc.columns[i].type;
        row._colValue[i] = distinctValue(pc.columns[i], i, seed);
        ++row._colNum;
    }
    return std::unique_ptr<DAO>(mapper->doLoad(row));
}

// Reads one cell with plain SQL, past finders and mappers. A mapper that swapped two columns both
// when saving and when loading would look right from outside, and only this view would show it.
std::string sqlValue(const std::string& db, const PairCase& pc, const char* column, int id)
{
    return vtrtest::querySql(db, std::string("SELECT \"") + column + "\" FROM \"" + pc.table +
                                     "\" WHERE id = " + std::to_string(id));
}

using MetaRecords = vtrtest::ConfigDBTest;

}  // namespace

// ---------------------------------------------------------------- mappers --

TEST(MetaRecordMappers, WriteTheirTableColumnsAndDefaultsInOrderAndNeverTheKey)
{
    for (const PairCase& pc : pairCases()) {
        SCOPED_TRACE(pc.className);
        // The defaults are checked twice: first in the members of a new object, then in the row
        // its mapper writes. No database is needed, because doSave only fills the row.
        std::unique_ptr<DAO> dao(pc.create());
        ASSERT_NE(dao, nullptr);
        EXPECT_EQ(dao->_daoKind, pc.kind);
        // A new object has the key -1 until it is stored.
        EXPECT_EQ(dao->_ID, -1);
        const std::vector<std::string> members = pc.members(dao.get());
        // A difference in length has to stop the test here, because the loop uses one index for
        // both lists.
        ASSERT_EQ(members.size(), pc.columns.size());
        for (size_t i = 0; i < pc.columns.size(); ++i) {
            EXPECT_EQ(members[i], pc.columns[i].defaultValue) << pc.columns[i].member;
        }
        MapperPtr mapper = mapperOf(*dao);
        ASSERT_NE(mapper, nullptr);
        EXPECT_EQ(mapper->_entityInnerName, pc.table);

        ITableData row;
        ASSERT_EQ(mapper->doSave(row, dao.get()), RUN_SUCCESS);
        EXPECT_EQ(row._tableInnerName, pc.table);
        ASSERT_EQ(row._colNum, static_cast<int>(pc.columns.size()));
        for (size_t i = 0; i < pc.columns.size(); ++i) {
            SCOPED_TRACE(pc.columns[i].name);
            EXPECT_EQ(row._cloInnerName[i], pc.columns[i].name);
            EXPECT_EQ(row._colType[i], pc.columns[i].type);
            EXPECT_EQ(row._colValue[i], pc.columns[i].defaultValue);
        }
        // Goes through all slots and not just the counted ones, so a key written behind the last
        // column would be noticed too.
        for (int i = 0; i < ITABLEDATA_MAX_COLS; ++i) {
            EXPECT_NE(row._cloInnerName[i], "id") << "slot " << i;
        }
    }
}

TEST(MetaRecordMappers, SaveOfNullFailsAndLeavesTheRowAsItWas)
{
    for (const PairCase& pc : pairCases()) {
        SCOPED_TRACE(pc.className);
        std::unique_ptr<DAO> dao(pc.create());
        MapperPtr mapper = mapperOf(*dao);
        // The row is filled with marks that no mapper in the table would write, so any part that
        // doSave touched before failing would show.
        ITableData row;
        row._tableInnerName = "before";
        row._cloInnerName[0] = "keep";
        row._colType[0] = 9;
        row._colValue[0] = "v";
        row._colNum = 1;

        EXPECT_EQ(mapper->doSave(row, nullptr), RUN_FAIL);
        EXPECT_EQ(row._tableInnerName, "before");
        EXPECT_EQ(row._cloInnerName[0], "keep");
        EXPECT_EQ(row._colType[0], 9);
        EXPECT_EQ(row._colValue[0], "v");
        EXPECT_EQ(row._colNum, 1);
        // The slot behind the counted one is still empty, so nothing was appended either.
        EXPECT_EQ(row._cloInnerName[1], "");
    }
}

// ------------------------------------------------------------ round trips --

namespace {

/// Stores an object's bare row, without its class's own save rules
/// (physical names, owner checks, version numbering), so that exactly the
/// values set come back.
ResultMsg storeRow(DAO& object)
{
    M_ObjectDAO* meta = dynamic_cast<M_ObjectDAO*>(&object);
    // The qualified name calls the save of M_ObjectDAO itself, even if the object's class
    // overrides it. An object that is no M_ObjectDAO is stored by its ordinary virtual save.
    return meta != nullptr ? meta->M_ObjectDAO::save(0) : object.save(0);
}

}  // namespace

TEST_F(MetaRecords, EveryColumnSurvivesStoreAndLoadThroughTheOwnFindByID)
{
    for (const PairCase& pc : pairCases()) {
        SCOPED_TRACE(pc.className);
        std::unique_ptr<DAO> original = objectWithDistinctValues(pc, 7);
        ASSERT_NE(original, nullptr);
        ResultMsg saved = storeRow(*original);
        ASSERT_EQ(saved.rCode, RUN_SUCCESS) << saved.rMsg;
        // Storing has replaced the initial key by a positive one, which the search below needs.
        ASSERT_GT(original->_ID, 0);

        // Starting from null, a filled pointer can only be a new object from the finder, and the
        // test then owns it.
        DAO* out = nullptr;
        ResultMsg found = pc.findByID(original->_ID, out);
        std::unique_ptr<DAO> loaded(out);
        ASSERT_EQ(found.rCode, RUN_SUCCESS) << found.rMsg;
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->_ID, original->_ID);
        EXPECT_EQ(loaded->_daoKind, pc.kind);

        ITableData row;
        ASSERT_EQ(mapperOf(*loaded)->doSave(row, loaded.get()), RUN_SUCCESS);
        // Each value is looked at in three places: the member, the row written from the loaded
        // object and the cell in the file. A wrong member alone points to the mapper, a wrong cell
        // to the way the row was stored.
        const std::vector<std::string> members = pc.members(loaded.get());
        for (size_t i = 0; i < pc.columns.size(); ++i) {
            const ColumnSpec& c = pc.columns[i];
            SCOPED_TRACE(c.name);
            const std::string expected = distinctValue(c, i, 7);
            EXPECT_EQ(members[i], expected) << "member " << c.member;
            EXPECT_EQ(row._colValue[i], expected);
            // and it lies in its own column of the file
            EXPECT_EQ(sqlValue(db, pc, c.name, original->_ID), expected);
        }

        // Stored again unchanged, it keeps every value.
        ASSERT_EQ(storeRow(*loaded).rCode, RUN_SUCCESS);
        // The key stays the same, so the second store updated the row instead of adding another.
        EXPECT_EQ(loaded->_ID, original->_ID);
        for (size_t i = 0; i < pc.columns.size(); ++i) {
            EXPECT_EQ(sqlValue(db, pc, pc.columns[i].name, original->_ID),
                      distinctValue(pc.columns[i], i, 7))
                << pc.columns[i].name;
        }
    }
}

TEST_F(MetaRecords, FindByIDOfAnUnknownKeyLeavesTheCallersObject)
{
    for (const PairCase& pc : pairCases()) {
        SCOPED_TRACE(pc.className);
        // The finder gets an object that is already there, so the test can see whether it is
        // replaced. Nothing is stored in this test, so the key asked for does not exist.
        std::unique_ptr<DAO> mine(pc.create());
        DAO* out = mine.get();
        ResultMsg rm = pc.findByID(4711, out);
        // An unknown key is reported as success. A caller that needs to know whether a row was
        // found has to start with null and look at the pointer afterwards.
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(out, mine.get());
    }
}

// ------------------------------------------------------------ member names --

// Finders name columns by DAO member: "_x" stands for "MX_2", "_height" for
// "MHeight_3", "_t_M_EntityTableID" for "Mt_M_EntityTableID_2", "_isPk" for
// "MIsPk_2". Each member must select the row by its own column only.
TEST_F(MetaRecords, EveryMemberNameSelectsByItsOwnColumn)
{
    for (const PairCase& pc : pairCases()) {
        SCOPED_TRACE(pc.className);
        // The two rows differ in each column: column 2 holds 201 in one and 202 in the other. No
        // value occurs in two columns of a row, so a member name that led to the wrong column
        // would find nothing and fail the size check.
        std::unique_ptr<DAO> wanted = objectWithDistinctValues(pc, 1);
        std::unique_ptr<DAO> other = objectWithDistinctValues(pc, 2);
        ASSERT_EQ(storeRow(*wanted).rCode, RUN_SUCCESS);
        ASSERT_EQ(storeRow(*other).rCode, RUN_SUCCESS);

        for (size_t i = 0; i < pc.columns.size(); ++i) {
            const ColumnSpec& c = pc.columns[i];
            SCOPED_TRACE(c.member);
            const std::string value = distinctValue(c, i, 1);
            const bool isInt = c.type == COL_TYPE_INT;
            DAOFinder finder;
            std::list<DAO*> found;
            // Numbers are passed as they are. Text goes through finderText first and needs the
            // operator for text, and its single quotes test that path as well.
            ResultMsg rm = finder.findByOneAttr(pc.className, c.member,
                                                isInt ? FINDER_OP_INT : FINDER_OP_TEXT,
                                                isInt ? value : finderText(value), found, nullptr);
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found.front()->_ID, wanted->_ID);
            // The found objects belong to the test and are deleted before the next member creates
            // its own list.
            T_deletePtrList(found);
        }
    }
}

// ----------------------------------------------------------------- indexes --

// Each finder runs as one select of its table with an equality per
// condition, in key order. The plan of each must search an index, so that a
// finder's cost follows the rows it matches, not the size of the table.
TEST_F(MetaRecords, EveryFinderIsServedByAnIndex)
{
    // The finder's name only labels a failure. The table and the columns are what the query is
    // built from, so they have to be kept in step with the conditions the finder really uses.
    struct FinderQuery {
        const char* finder;
        const char* table;
        std::vector<const char*> columns;
    };
    const FinderQuery queries[] = {
        {"FindByInterface FindByID", "T_M_FindByInterface_2", {"id"}},
        {"FindByInterface FindByT_M_EntityTableID", "T_M_FindByInterface_2",
         {"Mt_M_EntityTableID_2"}},
        {"DelByInterface FindByT_M_EntityTableID", "T_M_DelByInterface_2",
         {"Mt_M_EntityTableID_2"}},
        {"SceneInfo FindByEntityModelID", "T_M_SceneInfo_2", {"MEntityModelID_2"}},
        {"SceneInfo FindByModelIDAndParentTypeAndParentID", "T_M_SceneInfo_2",
         {"MEntityModelID_2", "MParentType_2", "MParentID_2"}},
        {"SceneInfo FindByParentTypeAndParentID", "T_M_SceneInfo_2",
         {"MParentType_2", "MParentID_2"}},
        {"R_FolderTable FindByT_M_EntityTableID", "T_M_R_FolderTable", {"T_M_EntityTableID"}},
        {"R_FolderTable FindByT_M_FolderID", "T_M_R_FolderTable", {"T_M_FolderID"}},
        {"R_FolderTable FindByFolderIDAndTableID", "T_M_R_FolderTable",
         {"T_M_FolderID", "T_M_EntityTableID"}},
        {"R_ModelTable FindByT_M_EntityModelID", "T_M_R_ModelTable", {"T_M_EntityModelID"}},
        {"R_ModelTable FindByT_M_EntityTableID", "T_M_R_ModelTable", {"T_M_EntityTableID"}},
        {"R_ModelTable FindByModelIDAndTableID", "T_M_R_ModelTable",
         {"T_M_EntityModelID", "T_M_EntityTableID"}},
        {"NormalColumn FindByT_M_EntityTableID", "T_M_NormalColumn", {"T_M_EntityTableID"}},
        {"NormalColumn FindByID", "T_M_NormalColumn", {"id"}},
    };
    for (const FinderQuery& q : queries) {
        SCOPED_TRACE(q.finder);
        // Puts one equality per column together: the two parent columns give WHERE "MParentType_2"
        // = ? AND "MParentID_2" = ?. The placeholders need no values, because the statement is
        // only planned.
        std::string where;
        for (const char* c : q.columns) {
            where += std::string(where.empty() ? " WHERE " : " AND ") + "\"" + c + "\" = ?";
        }
        // The sort by key is part of the query because it can influence which index SQLite
        // chooses.
        const std::string sql = std::string("SELECT * FROM \"") + q.table + "\"" + where +
                                " ORDER BY \"id\" ASC";
        const std::string plan = vtrtest::queryPlan(db, sql);
        // SQLite's plan says SEARCH where it goes straight to matching rows by an index or the
        // key, and SCAN where it walks through a whole table or index. Both checks are needed,
        // since a plan can have several steps. A separate sorting step contains neither word and
        // would pass.
        EXPECT_NE(plan.find("SEARCH"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
    }
}
