// The inline members of the platform's value records: defaults, the column
// lookup of a row, and the freeing of lists of owned objects.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "DAO.h"
#include "InstanceDataModel.h"
#include "ResultReturnCode.h"

using namespace VantorSpace;

namespace {

// The records are declared without initializers, so the expected values are what default
// construction alone leaves in them. Code that relies on an untouched field depends on these
// values.
TEST(ValueTypeDefaults, ResultConditionAndOrder)
{
    ResultMsg rm;
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(rm.rMsg, "");
    // The codes are pinned as plain numbers too, since comparing rCode with RUN_SUCCESS by name
    // would still pass if the two codes were renumbered.
    EXPECT_EQ(RUN_SUCCESS, 0);
    EXPECT_EQ(RUN_FAIL, 1);

    IQueryCondition cond;
    EXPECT_EQ(cond.columnInnerName, "");
    EXPECT_EQ(cond.operation, "");
    EXPECT_EQ(cond.columValue, "");
    EXPECT_EQ(cond.conditionExtra, "");

    IOrderClause order;
    // The comparison is exact, so the blanks on both sides of ASC belong to the default.
    EXPECT_EQ(order.orderType, " ASC ");
    EXPECT_EQ(order.orderColumn, "");
}

TEST(ValueTypeDefaults, RowIsUnfilledAndEmpty)
{
    ITableData row;
    // An unfilled row holds -1, which keeps it distinct from a row whose column count was set to
    // 0.
    EXPECT_EQ(row._colNum, -1);
    EXPECT_EQ(row._tableInnerName, "");
    for (int i = 0; i < ITABLEDATA_MAX_COLS; ++i) {
        EXPECT_EQ(row._cloInnerName[i], "") << "slot " << i;
        EXPECT_EQ(row._colValue[i], "") << "slot " << i;
    }
    EXPECT_EQ(ITABLEDATA_MAX_COLS, 80);
}

TEST(ValueTypeDefaults, TableColumnAndModel)
{
    MTable t;
    EXPECT_EQ(t.objectID, 0);
    EXPECT_EQ(t.name, "");
    EXPECT_EQ(t.objectKind, 0);
    EXPECT_EQ(t.description, "");
    EXPECT_EQ(t.displayName, "");
    // Most numeric defaults here are 0, but this kind starts at -1, so 0 cannot be read as "not
    // set" for it.
    EXPECT_EQ(t.tableKind, -1);
    EXPECT_EQ(t.modelID, 0);
    EXPECT_EQ(t.folderID, 0);
    EXPECT_EQ(t.tableFlags, 0);
    EXPECT_EQ(t.innerName, "");
    EXPECT_EQ(t.countKind, 0);

    MNormalColumn c;
    EXPECT_EQ(c.objectID, 0);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.objectKind, 0);
    EXPECT_EQ(c.columnKind, 0);
    EXPECT_EQ(c.tableID, 0);
    EXPECT_EQ(c.columnFlags, 0);
    EXPECT_EQ(c.innerName, "");
    EXPECT_EQ(c.fkTableID, -1);
    EXPECT_EQ(c.defaultValue, "");
    EXPECT_EQ(c.dataType, -1);
    EXPECT_EQ(c.isIndex, 0);
    EXPECT_EQ(c.isOnly, 0);
    EXPECT_EQ(c.isAutoIncrement, 0);
    // The length and precision defaults are real limits, not zeros: 256 for the text length, 10
    // and 3 for numbers.
    EXPECT_EQ(c.maxLength, 256);
    EXPECT_EQ(c.minLength, 0);
    EXPECT_EQ(c.numLength, 10);
    EXPECT_EQ(c.numPrecision, 3);
    EXPECT_EQ(c.fkType, -1);
    EXPECT_EQ(c.interfaceAttrType, -1);
    EXPECT_EQ(c.isDeleted, 0);
    EXPECT_EQ(c.isFindKey, 0);
    EXPECT_EQ(c.isPk, 0);
    EXPECT_EQ(c.viewID, -1);

    IEntityModel m;
    EXPECT_EQ(m.name, "new entity model");
    EXPECT_EQ(m.version, 0);
    EXPECT_EQ(m.type, "");
    EXPECT_EQ(m.description, "");
    EXPECT_EQ(m.reserved5, 0);
    EXPECT_EQ(m.reserved6, 0);
    EXPECT_EQ(m.reserved7, 0);
    EXPECT_EQ(m.filePath, "");
    EXPECT_EQ(m.reserved9, "");
    EXPECT_EQ(m.projectUID, "");
    EXPECT_EQ(m.instanceKind, "");
}

TEST(RowLookup, SearchesAllSlotsAndTakesTheFirstMatch)
{
    ITableData row;
    row._colNum = 3;
    row._cloInnerName[0] = "id";
    row._colValue[0] = "7";
    row._cloInnerName[1] = "Name";
    row._colValue[1] = "first";
    row._cloInnerName[2] = "Name";
    row._colValue[2] = "second";
    // Slot 3 keeps the empty name, with a value of its own.
    row._colValue[3] = "value of the first empty name";
    row._cloInnerName[4] = "late";
    row._colValue[4] = "beyond the count";
    // Slot 79 is the last of the 80, so finding it shows that the search runs to the end of the
    // array although _colNum is 3.
    row._cloInnerName[79] = "last";
    row._colValue[79] = "slot 79";

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"id", "7"},
        {"Name", "first"},  // duplicate name: the lower slot wins
        {"name", ""},       // case-sensitive
        {"Nam", ""},        // whole names only
        {"Name ", ""},
        {"late", "beyond the count"},  // at or beyond _colNum still found
        {"last", "slot 79"},
        {"", "value of the first empty name"},
        {"missing", ""},
    };
    // A missing name gives an empty string, the same result as a column whose value is empty, so a
    // caller cannot tell the two apart by the result.
    for (const Case& c : cases) {
        EXPECT_EQ(row.getColValue(c.name), c.expected) << "name \"" << c.name << "\"";
    }
}

/// Records the order in which objects are destroyed.
std::vector<int> destroyed;

// Each destructor appends to the shared vector, so a test must clear it before it starts counting.
struct Tracked {
    explicit Tracked(int id) : id(id) {}
    virtual ~Tracked() { destroyed.push_back(id); }
    int id;
};

/// Destroyed through a pointer to its base: counts only if the destructor
/// is reached virtually.
struct TrackedChild : Tracked {
    explicit TrackedChild(int id) : Tracked(id) {}
    // The derived destructor runs before the base one, so a TrackedChild with id 2 leaves -2 and
    // then 2.
    ~TrackedChild() override { destroyed.push_back(-id); }
};

TEST(DeletePtrList, EmptyListIsLeftAlone)
{
    destroyed.clear();
    std::list<Tracked*> list;
    EXPECT_EQ(T_deletePtrList(list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(destroyed.empty());
}

TEST(DeletePtrList, FreesEachObjectOnceInOrderAndKeepsNullEntries)
{
    destroyed.clear();
    // The list owns these objects through raw pointers, and the call below is what frees them. The
    // null sits between live entries to show that the pass continues after it.
    std::list<Tracked*> list = {new Tracked(1), nullptr, new TrackedChild(2), new Tracked(3)};

    EXPECT_EQ(T_deletePtrList(list), 0);
    // Object 1 gives 1, the null gives nothing, the child gives -2 and 2, and object 3 gives 3.
    EXPECT_EQ(destroyed, (std::vector<int>{1, -2, 2, 3}));
    // Entries are set to null, not removed, so the list still has four elements. A caller that
    // wants an empty list has to clear it.
    ASSERT_EQ(list.size(), 4u);
    for (Tracked* p : list) {
        EXPECT_EQ(p, nullptr);
    }

    // A second pass finds only null entries.
    destroyed.clear();
    EXPECT_EQ(T_deletePtrList(list), 0);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(list.size(), 4u);
}

}  // namespace
