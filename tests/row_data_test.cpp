// Instance database files of a model version and the rows that travel as row
// text: the row-text reader and writer, rows and blobs of user tables in the
// current work database, and the base data of data-dictionary tables in the
// configuration database, moved from one configuration database to another.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "RowText.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

std::string id(int value)
{
    return std::to_string(value);
}

// Compares whole entries and counts over the entire run log, so a test that repeats an action has
// to take the difference between two calls.
int logged(const std::string& entry)
{
    int n = 0;
    for (const std::string& e : vtrtest::runLogEntries()) {
        n += e == entry ? 1 : 0;
    }
    return n;
}

/// Frees a column list that a member filled.
struct ColumnList {
    std::list<M_NormalColumnDAO*> items;
    // Runs on every way out of a test, also when an ASSERT returns early. The list may therefore
    // hold heap objects only, not the columns that a fixture owns.
    ~ColumnList() { T_deletePtrList(items); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const M_NormalColumnDAO* c : items) {
            out.push_back(c->_name);
        }
        return out;
    }
};

}  // namespace

// ---------------------------------------------------------------- row text --

class RowTextTest : public vtrtest::ModelTreeTest {};

TEST_F(RowTextTest, ReaderTakesEveryPieceBetweenSeparatorsAsAValue)
{
    // Written out between two separators, the token reads as an empty value, just as nothing
    // between them does.
    const std::string token = ROW_TEXT_EMPTY_TOKEN;
    struct Case {
        std::string text;
        Texts values;
        int tokenLines;  ///< "v_value[i]!!!!" entries the reading logs
    };
    // An entry is logged for an empty value at the start or at the end of the text and for a token
    // written out, but not for two separators that meet in the middle. So "@#@@#@" gives three
    // empty values and two entries. Separators are taken from left to right: "a@b#c@#@#@" is cut
    // at the first "@#@", and the remaining "#@" is too short to be another one.
    const Case cases[] = {
        {"7@#@Ann@#@31", {"7", "Ann", "31"}, 0},
        {"7@#@@#@31", {"7", "", "31"}, 0},  // an empty value in the middle
        {"@#@Ann@#@31", {"", "Ann", "31"}, 1},
        {"7@#@Ann@#@", {"7", "Ann", ""}, 1},
        {"@#@@#@", {"", "", ""}, 2},
        {"@#@", {"", ""}, 2},
        {"Ann", {"Ann"}, 0},
        {"a@b#c@#@#@", {"a@b#c", "#@"}, 0},  // single "@" and "#" stay inside
        {"a@#@@b", {"a", "@b"}, 0},
        {"x@#@" + token + "@#@y", {"x", "", "y"}, 1},
        {",1@#@Male", {",1", "Male"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = logged("[Msg]:v_value[i]!!!!");
        // The old content must not survive: the reader replaces the vector and does not append to
        // it.
        Texts values = {"stale"};
        const ResultMsg rm = readRowText(c.text, values);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(logged("[Msg]:v_value[i]!!!!") - before, c.tokenLines);
    }
}

TEST_F(RowTextTest, WhatTheWriterWritesReadsBackExactly)
{
    // Values may hold pieces of the separator as long as the first match stays the right one.
    // {"a@", "#@b", "c"} becomes "a@@#@#@b@#@c"; the first "@#@" starts at the second "@", which
    // gives back "a@", and the rest splits into "#@b" and "c".
    const Texts rows[] = {
        {"7", "Ann", "31"}, {"", "Ann", "31"}, {"7", "", "31"}, {"7", "Ann", ""},
        {"", "", ""},       {"x"},             {"a@b", "#", "@#"}, {"项目", "名称"},
        {"a@", "#@b", "c"},
    };
    for (const Texts& values : rows) {
        const std::string text = writeRowText(values);
        SCOPED_TRACE(text);
        Texts back;
        ASSERT_EQ(readRowText(text, back).rCode, RUN_SUCCESS);
        EXPECT_EQ(back, values);
    }
    // An empty value in the middle is written as nothing between two separators, and a single
    // value gets no separator at all.
    EXPECT_EQ(writeRowText(Texts{"1", "", "z"}), "1@#@@#@z");
    EXPECT_EQ(writeRowText(Texts{"1"}), "1");
}

TEST_F(RowTextTest, ATextWithNoValuesOrTooManyIsRefused)
{
    Texts values = {"stale"};
    // An empty text is an error and not a row with one empty value; the vector is emptied even so.
    EXPECT_EQ(readRowText("", values).rCode, RUN_FAIL);
    EXPECT_TRUE(values.empty());

    // Exactly ITABLEDATA_MAX_COLS values are still read. One more is refused, and the caller is
    // not left with the part that would have fitted.
    const std::string eighty = writeRowText(Texts(ITABLEDATA_MAX_COLS, "v"));
    EXPECT_EQ(readRowText(eighty, values).rCode, RUN_SUCCESS);
    EXPECT_EQ(values.size(), static_cast<size_t>(ITABLEDATA_MAX_COLS));
    EXPECT_EQ(readRowText(eighty + "@#@v", values).rCode, RUN_FAIL);
    EXPECT_TRUE(values.empty());
}

// ---------------------------------------------------------- instance files --

/// A model of the current project with one table Person (Name, Age, Photo
/// as a blob of doubles), and helpers for its instance file.
class InstanceTest : public vtrtest::ModelTreeTest {
protected:
    void SetUp() override
    {
        ModelTreeTest::SetUp();
        // A failed ASSERT in the base class returns from that function only. Without this check
        // the lines below would go on without a usable project.
        if (HasFatalFailure()) {
            return;
        }
        model = newModel("People");
        model->_description = "people of the survey";
        // Stores the description, which the identity tests expect to find again in the instance
        // file.
        ASSERT_EQ(model->save(0).rCode, RUN_SUCCESS);
        folder = newFolder(*model, "Main");
        person = newTable(*folder, "Person");
        name = newColumn(*person, *model, "Name", COLUMN_DATA_STRING);
        age = newColumn(*person, *model, "Age", COLUMN_DATA_INT);
        photo = newColumn(*person, *model, "Photo", COLUMN_DATA_DOUBLE_BLOB);
    }

    /// The instance file of the model in the folder "inst", opened as the
    /// current work database.
    void openInstance()
    {
        // The folder "inst" is made by the call itself. An existing file is refused, so a test can
        // open its instance only once.
        const ResultMsg made = model->createInstance(vtrtest::winPath(dir.file("inst")), "people.db");
        ASSERT_EQ(made.rCode, RUN_SUCCESS) << made.rMsg;
        const ResultMsg opened = VantorNew::setCurrentWorkDB(instancePath(), 1);
        ASSERT_EQ(opened.rCode, RUN_SUCCESS) << opened.rMsg;
    }

    // The same file in two spellings: the library is given the Windows form, the SQL helpers of
    // the tests the native one.
    std::string instancePath() const { return vtrtest::winPath(dir.file("inst/people.db")); }
    std::string instanceFile() const { return dir.file("inst/people.db"); }

    /// Rows of the physical table in the instance file, as "id|Name|Age".
    Texts fileRows()
    {
        Texts rows;
        // The physical table uses the inner names, not the names shown to users. A NULL would turn
        // the whole "||" expression into NULL and group_concat would drop the row, so ifnull makes
        // it an empty text. The inner SELECT sets the order by id.
        const std::string sql = "SELECT group_concat(id || '|' || ifnull(\"" + name->_innerName +
                                "\", '') || '|' || ifnull(\"" + age->_innerName +
                                "\", ''), ';') FROM (SELECT * FROM \"" + person->_innerName +
                                "\" ORDER BY id)";
        const std::string all = vtrtest::querySql(instanceFile(), sql);
        size_t from = 0;
        // Cuts "1|Ann|31;2|Bob|" into two rows; an empty result gives no rows. A value with ";" in
        // it would be cut as well, so the tests must not store one.
        while (!all.empty() && from <= all.size()) {
            const size_t at = all.find(';', from);
            rows.push_back(all.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) {
                break;
            }
            from = at + 1;
        }
        return rows;
    }

    /// The key, Name and Age: the columns of rows written without a blob.
    std::list<M_NormalColumnDAO*> columnsWithKey()
    {
        // saveData() wants the key as its first column, and this object stands for it without
        // being stored itself. The list points to objects of the fixture, so it must not be freed
        // with T_deletePtrList.
        key._name = "id";
        key._innerName = "id";
        return {&key, name.get(), age.get()};
    }

    M_NormalColumnDAO key;

    std::unique_ptr<M_EntityModelDAO> model;
    std::unique_ptr<M_FolderDAO> folder;
    std::unique_ptr<M_EntityTableDAO> person;
    std::unique_ptr<M_NormalColumnDAO> name, age, photo;
};

TEST_F(InstanceTest, TheFileCarriesTheVersionsIdentityAndTables)
{
    model->_type = ENTITY_MODEL_TYPE_DICTIONARY;  // the type comes back as it was stored
    ASSERT_EQ(model->save(0).rCode, RUN_SUCCESS);
    // None of the three folder levels exists yet; all of them have to be made.
    const ResultMsg made = model->createInstance(vtrtest::winPath(dir.file("a/b/c")), "m.db");
    ASSERT_EQ(made.rCode, RUN_SUCCESS) << made.rMsg;
    EXPECT_EQ(made.rMsg.rfind("建立成功.", 0), 0u) << made.rMsg;
    ASSERT_TRUE(fs::exists(dir.file("a/b/c/m.db")));
    EXPECT_EQ(vtrtest::querySql(dir.file("a/b/c/m.db"),
                                "SELECT count(*) FROM sqlite_master WHERE name = '" +
                                    person->_innerName + "'"),
              "1");

    M_EntityModelDAO* found = new M_EntityModelDAO();  // replaced once the identity is read
    // Blanks around the path are accepted.
    const ResultMsg rm = M_EntityModelDAO::getInstanceInfo(
        "  " + vtrtest::winPath(dir.file("a/b/c/m.db")) + "  ", found);
    std::unique_ptr<M_EntityModelDAO> info(found);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    // The two ids depend on what the current configuration database holds: they are missing or
    // invalid once the version or the project's UID has been changed there.
    EXPECT_EQ(info->_ID, model->_ID);
    EXPECT_EQ(info->_rProjectID, project._ID);
    EXPECT_EQ(info->_name, "People");
    EXPECT_EQ(info->_version, 1);
    EXPECT_EQ(info->_type, ENTITY_MODEL_TYPE_DICTIONARY);
    EXPECT_EQ(info->_description, "people of the survey");

    // A second call for the same path must leave the existing file alone and say so.
    const ResultMsg again = model->createInstance(vtrtest::winPath(dir.file("a/b/c")), "m.db");
    EXPECT_EQ(again.rCode, RUN_FAIL);
    EXPECT_EQ(again.rMsg, "ERROR: 待生成实例文件已存在，不能重新生成覆盖！");
}

TEST_F(InstanceTest, AnExistingFolderIsTakenHoweverItIsWritten)
{
    fs::create_directories(dir.file("ready"));
    const std::string win = vtrtest::winPath(dir.file("ready"));
    std::string slashes = win;
    for (char& c : slashes) {
        c = c == '\\' ? '/' : c;
    }
    const std::string forms[] = {win, win + "\\", slashes, slashes + "/", win + "\\\\"};
    int n = 0;
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        // Each spelling gets its own file, f1.db to f5.db, because an existing file would be
        // refused.
        const std::string file = "f" + id(++n) + ".db";
        const ResultMsg rm = model->createInstance(form, file);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_TRUE(fs::exists(dir.file("ready/" + file)));
        // However the folder was written, the identity holds one and the same spelling:
        // backslashes, and a single one before the file name.
        EXPECT_EQ(vtrtest::querySql(dir.file("ready/" + file),
                                    "SELECT FilePath FROM T_P_InstanceIdentity"),
                  win + "\\" + file);
    }
    // Relative folders, also of one character, and the current directory.
    fs::create_directories(dir.file("a"));
    // The first text is the folder handed to the library, the second the place below the test's
    // folder where the file must appear. This works only while the test's folder is the working
    // directory.
    const std::pair<std::string, std::string> relative[] = {
        {".", "here.db"}, {".\\", "here2.db"}, {"a", "a/one.db"}, {"a\\", "a/two.db"}};
    for (const auto& form : relative) {
        SCOPED_TRACE(form.first);
        const std::string file = fs::path(form.second).filename().string();
        const ResultMsg rm = model->createInstance(form.first, file);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_TRUE(fs::exists(dir.file(form.second)));
    }
}

TEST_F(InstanceTest, APathThatNamesNoFolderMakesNoFile)
{
    // A file of that name stands where the folder should be.
    vtrtest::writeText(dir.file("plain"), "x");
    for (const std::string& folder : {std::string(""), std::string("   "),
                                      vtrtest::winPath(dir.file("plain"))}) {
        SCOPED_TRACE("[" + folder + "]");
        const ResultMsg rm = model->createInstance(folder, "vtr-never-made.db");
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, "ERROR: 建立实例文件保存目录失败.");
    }
    // With an empty folder, folder and separator together would lead to the root of the file
    // system, so that place is checked too.
    EXPECT_FALSE(fs::exists("/vtr-never-made.db"));
}

TEST_F(InstanceTest, AModelOfNoStoredProjectMakesNoFile)
{
    M_EntityModelDAO orphan;
    orphan._name = "Orphan";
    // The model is never saved and no project with this id is stored. The project is looked up
    // first, so no file may be left behind.
    orphan._rProjectID = 4711;
    const ResultMsg rm = orphan.createInstance(vtrtest::winPath(dir.file("x")), "o.db");
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "ERROR: 所属项目Mproject信息未找到 ！_rProjectID =4711");
    EXPECT_FALSE(fs::exists(dir.file("x/o.db")));
}

TEST_F(InstanceTest, FilesThatNameNoKnownVersionAreAnsweredAsSuch)
{
    // A missing file and a plain SQLite file without an identity.
    M_EntityModelDAO* untouched = nullptr;
    ResultMsg rm = M_EntityModelDAO::getInstanceInfo(vtrtest::winPath(dir.file("none.db")), untouched);
    EXPECT_EQ(rm.rMsg, "指定数据文件不存在！路径为： " + vtrtest::winPath(dir.file("none.db")));
    EXPECT_EQ(untouched, nullptr);
    vtrtest::writeText(dir.file("plain.db"), "");  // execSql opens existing files only
    ASSERT_EQ(vtrtest::execSql(dir.file("plain.db"), "CREATE TABLE t (x)"), "");
    rm = M_EntityModelDAO::getInstanceInfo(vtrtest::winPath(dir.file("plain.db")), untouched);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(untouched, nullptr) << rm.rMsg;

    // A file of this configuration database whose version is gone from it,
    // and one of a project that it does not know.
    openInstance();
    // The file still says version 1, which the configuration database no longer has. The project
    // is found by its UID, but the model's id stays below 1. An object is handed out even though
    // the lookup failed, so the caller must free it.
    sql("UPDATE T_M_EntityModel SET Version = 5 WHERE id = " + id(model->_ID));
    M_EntityModelDAO* found = nullptr;
    rm = M_EntityModelDAO::getInstanceInfo(instancePath(), found);
    std::unique_ptr<M_EntityModelDAO> noVersion(found);
    EXPECT_EQ(rm.rMsg, "在数据库中没有查找到数据模型信息，无法获取其ID");
    ASSERT_NE(noVersion, nullptr);
    EXPECT_EQ(noVersion->_rProjectID, project._ID);
    EXPECT_LT(noVersion->_ID, 1);

    // The version is still 5 at this point, yet the message is about the project: the project is
    // looked up before the version. Name, version and description come from the file and are
    // filled in all the same.
    sql("UPDATE T_M_Project SET UID = 'another' WHERE id = " + id(project._ID));
    found = nullptr;
    rm = M_EntityModelDAO::getInstanceInfo(instancePath(), found);
    std::unique_ptr<M_EntityModelDAO> noProject(found);
    EXPECT_EQ(rm.rMsg, "在数据库中没有查找到项目信息，无法获取其ID");
    ASSERT_NE(noProject, nullptr);
    EXPECT_EQ(noProject->_name, "People");
    EXPECT_EQ(noProject->_version, 1);
    EXPECT_EQ(noProject->_description, "people of the survey");
}

// ---------------------------------------------------------------- row data --

TEST_F(InstanceTest, RowsTravelAsRowTextAndComeBackExactly)
{
    openInstance();
    // A key of 0 and an empty key both mean a new row, and the database gives the ids 1, 2 and 3.
    // "@#@Bob@#@" is an empty key, Bob and an empty Age.
    ResultMsg rm = person->saveData(columnsWithKey(), {"0@#@Ann@#@31", "@#@Bob@#@", "0@#@@#@7"});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(fileRows(), (Texts{"1|Ann|31", "2|Bob|", "3||7"}));

    // Row 2 by its key, row 99 is no row and is added.
    rm = person->saveData(columnsWithKey(), {"2@#@Bobby@#@40", "99@#@Cid@#@5"});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    // The unknown key 99 is not kept: Cid becomes row 4.
    EXPECT_EQ(fileRows(), (Texts{"1|Ann|31", "2|Bobby|40", "3||7", "4|Cid|5"}));

    ColumnList columns;
    columns.items.push_back(new M_NormalColumnDAO());  // freed by getData
    // The two lists are treated differently: the columns are freed and filled anew, while the rows
    // are added behind what is already there.
    std::list<std::string> rows = {"kept"};
    rm = person->getData(columns.items, rows);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(columns.names(), (std::vector<std::string>{"id", "Name", "Age", "Photo"}));
    // The separator at the end of each row belongs to Photo, whose value is always empty in row
    // text.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.end()),
              (Texts{"kept", "1@#@Ann@#@31@#@", "2@#@Bobby@#@40@#@", "3@#@@#@7@#@",
                     "4@#@Cid@#@5@#@"}));
}

TEST_F(InstanceTest, BlobsMoveOnlyThroughTheBlobMembers)
{
    openInstance();
    // The blob needs a row to go into, so the row is saved first and gets id 1.
    ASSERT_EQ(person->saveData(columnsWithKey(), {"0@#@Ann@#@31"}).rCode, RUN_SUCCESS);
    double shape[] = {1.5, -2.25, 1e10};
    ResultMsg rm = person->saveBlobData(photo.get(), shape, 3, 1);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    // A round trip of the rows through getData and saveData keeps the blob.
    ColumnList columns;
    std::list<std::string> rows;
    ASSERT_EQ(person->getData(columns.items, rows).rCode, RUN_SUCCESS);
    // The fourth value is empty although the blob is stored by now: row text does not show whether
    // there is one.
    ASSERT_EQ(rows.front(), "1@#@Ann@#@31@#@");
    rows.front() = "1@#@Anna@#@32@#@";
    // Photo is among the columns here, with an empty value. saveData() has to pass over it; if it
    // wrote the value, the blob would be lost.
    rm = person->saveData(columns.items, rows);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    double* data = nullptr;
    int size = 0;
    rm = person->getBlobData(photo.get(), 1, data, size);
    // The array is allocated for the caller, who must free it with delete[].
    std::unique_ptr<double[]> owned(data);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_EQ(size, 3);
    EXPECT_EQ(std::vector<double>(data, data + 3), (std::vector<double>{1.5, -2.25, 1e10}));
    EXPECT_EQ(fileRows(), (Texts{"1|Anna|32"}));
}

TEST_F(InstanceTest, AValueThatRowTextCannotCarryIsNotHandedOut)
{
    openInstance();
    // Written directly: "Ann@#" followed by the separator would read back as
    // "Ann" and "#@31".
    vtrtest::execSql(instanceFile(), "INSERT INTO \"" + person->_innerName + "\" (\"" +
                                         name->_innerName + "\", \"" + age->_innerName +
                                         "\") VALUES ('Ann@#', 31)");
    ColumnList columns;
    std::list<std::string> rows = {"kept"};
    // One value that cannot be carried fails the whole call. The message names the physical
    // column, no columns are handed out and the caller's rows stay as they were.
    const ResultMsg rm = person->getData(columns.items, rows);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find(name->_innerName), std::string::npos) << rm.rMsg;
    EXPECT_TRUE(columns.items.empty());
    EXPECT_EQ(rows, std::list<std::string>{"kept"});
}

TEST_F(RowTextTest, MisfitsAreFoundBeforeTheyAreWritten)
{
    struct Case {
        Texts values;
        int misfit;
    };
    // The result is the index of the first value that would not read back, or -1. A token written
    // as a value would come back empty. One single empty value is a misfit because it gives an
    // empty text, which the reader refuses; two empty values give "@#@" and can be read.
    const Case cases[] = {
        {{"7", "Ann", "31"}, -1},
        {{"7", "Ann@", "31"}, -1},
        {{"7", "#@Ann", "31"}, -1},
        {{"7", "Ann@#"}, -1},  // the last value may end so
        {{"7", "Ann@#", "31"}, 1},
        {{"7", "丂#", "31"}, 1},  // a trail byte "@" before "#"
        {{"a@#@b"}, 0},
        {{"7", ROW_TEXT_EMPTY_TOKEN}, 1},
        {{""}, 0},
        {{"", ""}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(writeRowText(c.values));
        EXPECT_EQ(rowTextMisfit(c.values), c.misfit);
        // Ties the check to the reader: whatever it passes must survive writing and reading
        // unchanged.
        if (c.misfit < 0) {
            Texts back;
            ASSERT_EQ(readRowText(writeRowText(c.values), back).rCode, RUN_SUCCESS);
            EXPECT_EQ(back, c.values);
        }
    }
}

TEST_F(InstanceTest, BlobMembersRefuseRowsWithoutAKey)
{
    openInstance();
    double* data = nullptr;
    int size = 0;
    // An id of 0 and, below, one of -1 are both refused, with a message of their own for reading
    // and for saving.
    ResultMsg rm = person->getBlobData(photo.get(), 0, data, size);
    EXPECT_EQ(rm.rMsg, "dataId<=0！ 读取blob数据前，需要先保存对应数据记录（blob字段以外的字段），获取id后，才能执行本接口。");
    double one = 1;
    rm = person->saveBlobData(photo.get(), &one, 1, -1);
    EXPECT_EQ(rm.rMsg, "dataId<=0！ 保存blob数据前，需要先保存对应数据记录（blob字段以外的字段），获取id后，才能执行本接口。");
    // A refused call does not reach its closing log entry.
    EXPECT_EQ(logged("[Msg]:RUN_END:::M_EntityTableDAO::getBlobData()"), 0);
    EXPECT_EQ(person->getBlobData(nullptr, 1, data, size).rCode, RUN_FAIL);
    EXPECT_EQ(person->saveBlobData(nullptr, &one, 1, 1).rCode, RUN_FAIL);
    EXPECT_EQ(data, nullptr);
}

TEST_F(InstanceTest, RowsThatDoNotFitTheirColumnsAreRefusedBeforeAnythingIsWritten)
{
    openInstance();
    ASSERT_EQ(person->saveData(columnsWithKey(), {"0@#@Ann@#@31"}).rCode, RUN_SUCCESS);
    struct Case {
        const char* name;
        std::list<M_NormalColumnDAO*> columns;
        std::list<std::string> rows;
    };
    // In "too few values" and "no value" the first row is good and only the second is wrong, so
    // all rows must be checked before the first is written. In the last case the number of values
    // matches the columns, which leaves the limit on columns as the reason to refuse.
    const Case cases[] = {
        {"too few values", {&key, name.get(), age.get()}, {"0@#@Bob@#@40", "0@#@Cid"}},
        {"too many values", {&key, name.get(), age.get()}, {"0@#@Bob@#@40@#@x"}},
        {"no value", {&key, name.get(), age.get()}, {"0@#@Bob@#@40", ""}},
        {"first column no key", {name.get(), age.get()}, {"Bob@#@40"}},
        {"no column", {}, {"0"}},
        {"null column", {&key, nullptr, age.get()}, {"0@#@Bob@#@40"}},
        {"more than a row holds",
         std::list<M_NormalColumnDAO*>(ITABLEDATA_MAX_COLS + 1, age.get()),
         {writeRowText(Texts(ITABLEDATA_MAX_COLS + 1, "1"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultMsg rm = person->saveData(c.columns, c.rows);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_FALSE(rm.rMsg.empty());
        // The row stored before the loop is still the only one after each case, so the cases do
        // not influence one another.
        EXPECT_EQ(fileRows(), (Texts{"1|Ann|31"}));
    }
}

TEST_F(InstanceTest, AFailedRowIsTheResultThoughTheCommitWorks)
{
    openInstance();
    // Refuses just the row whose Name is 'Bad'. The row before it goes through, and the error of
    // the second must still be the result of the whole call.
    vtrtest::execSql(instanceFile(), "CREATE TRIGGER refuse BEFORE INSERT ON \"" +
                                         person->_innerName +
                                         "\" WHEN NEW.\"" + name->_innerName +
                                         "\" = 'Bad' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const ResultMsg rm = person->saveData(columnsWithKey(), {"0@#@Ann@#@1", "0@#@Bad@#@2"});
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("refused"), std::string::npos) << rm.rMsg;
}

TEST_F(InstanceTest, RowsAreDeletedByKeyOrAll)
{
    openInstance();
    ASSERT_EQ(person->saveData(columnsWithKey(), {"0@#@A@#@1", "0@#@B@#@2", "0@#@C@#@3"}).rCode,
              RUN_SUCCESS);
    // An empty list of keys deletes nothing and is a success; it does not mean all rows.
    EXPECT_EQ(person->delData({}).rCode, RUN_SUCCESS);
    // Key 77 stands in the middle on purpose: its failure decides the result, but key 3 behind it
    // must still be deleted.
    ResultMsg rm = person->delData({1, 77, 3});
    EXPECT_EQ(rm.rCode, RUN_FAIL) << "row 77 is no row";
    EXPECT_EQ(fileRows(), (Texts{"2|B|2"})) << "the other keys are still deleted";
    rm = person->delAllData();
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_TRUE(fileRows().empty());
    // Emptying a table that is already empty is no error.
    EXPECT_EQ(person->delAllData().rCode, RUN_SUCCESS);
}

TEST_F(InstanceTest, ReadingNeedsTheWorkDatabasesVersionInTheConfiguration)
{
    openInstance();
    ColumnList columns;
    std::list<std::string> rows;
    ResultMsg rm = person->getData(columns.items, rows);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    // No rows is a success with a message, and the columns are filled in all the same.
    EXPECT_EQ(rm.rMsg, "未查询到数据。");
    EXPECT_EQ(columns.names(), (std::vector<std::string>{"id", "Name", "Age", "Photo"}));
    EXPECT_TRUE(rows.empty());

    // Version 1 is renumbered in the configuration database: the file's
    // version is no longer known there.
    sql("UPDATE T_M_EntityModel SET Version = 2 WHERE id = " + id(model->_ID));
    rows = {"kept"};
    rm = person->getData(columns.items, rows);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "找不到所属数据模型信息。");
    // The columns of the first call are taken out of the list, while the rows are left alone.
    EXPECT_TRUE(columns.items.empty());
    EXPECT_EQ(rows, std::list<std::string>{"kept"});
}

// ------------------------------------------------------------- base data --

/// A data-dictionary model with the table Sex (Code, Text) whose base data
/// live in the configuration database.
class BaseDataTest : public vtrtest::ModelTreeTest {
protected:
    void SetUp() override
    {
        ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Kept apart from SetUp() because a test builds the same dictionary again in a second
        // configuration database.
        build();
    }

    void build()
    {
        // The type matters: importData() refuses a table whose model is not a dictionary.
        model = newModel("Codes", ENTITY_MODEL_TYPE_DICTIONARY);
        folder = newFolder(*model, "Main");
        sex = newTable(*folder, "Sex");
        code = newColumn(*sex, *model, "Code", COLUMN_DATA_INT);
        text = newColumn(*sex, *model, "Text", COLUMN_DATA_STRING);
    }

    std::string rows()
    {
        // There is no ifnull here, so a row with a NULL in it would be missing from the result. An
        // expected "3:" therefore also shows that an empty text was stored as such and not as
        // NULL.
        return vtrtest::querySql(db, "SELECT group_concat(\"" + code->_innerName + "\" || ':' || \"" +
                                         text->_innerName + "\", ';') FROM (SELECT * FROM \"" +
                                         sex->_innerName + "\" ORDER BY id)");
    }

    std::unique_ptr<M_EntityModelDAO> model;
    std::unique_ptr<M_FolderDAO> folder;
    std::unique_ptr<M_EntityTableDAO> sex;
    std::unique_ptr<M_NormalColumnDAO> code, text;
};

TEST_F(BaseDataTest, BaseDataMoveFromOneConfigurationDatabaseToAnother)
{
    // The values are given without a key, unlike the rows of saveData().
    ResultMsg rm = sex->importData({code.get(), text.get()}, {"1@#@Male", "2@#@Female", "3@#@"});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(rows(), "1:Male;2:Female;3:");
    EXPECT_EQ(logged("[Msg]:RUN_END:::M_EntityTableDAO::importData()"), 1);

    ColumnList columns;
    std::list<std::string> values;
    rm = sex->exportData(columns.items, values);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    // The export leaves out the id as well, so its result can go straight into another import.
    EXPECT_EQ(columns.names(), (std::vector<std::string>{"Code", "Text"}));
    EXPECT_EQ(values, (std::list<std::string>{"1@#@Male", "2@#@Female", "3@#@"}));

    // A second configuration database with the same dictionary.
    const std::string other = dir.file("other.db");
    ASSERT_EQ(VantorNew::createVtrConfigDB(other).rCode, RUN_SUCCESS);
    ASSERT_EQ(VantorNew::setCurrVtrConfigDB(other).rCode, RUN_SUCCESS);
    // rows() and the other queries read the file named by db, so it has to follow the switch.
    db = other;
    // Ids belong to one database. A fresh object makes save() add a row to the new file instead of
    // looking for the old id there, and the current project is then set to the new id.
    project = M_ProjectDAO();
    project._name = "P";
    ASSERT_EQ(project.save(0).rCode, RUN_SUCCESS);
    M_ProjectDAO::setCurrProjectID(project._ID);
    build();
    ASSERT_EQ(rows(), "");
    // The column objects still come from the first database. They fit because both dictionaries
    // were built in the same way and have the same inner names.
    rm = sex->importData(columns.items, values);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(rows(), "1:Male;2:Female;3:");

    // Importing again replaces the rows; an empty list leaves none.
    rm = sex->importData(columns.items, {});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(rows(), "");
    values.clear();
    rm = sex->exportData(columns.items, values);
    EXPECT_EQ(rm.rMsg, "未查询到数据。");
    // An export without rows also takes away the columns of the earlier export, whereas getData()
    // hands out its columns even when there are no rows.
    EXPECT_TRUE(columns.items.empty());
    EXPECT_TRUE(values.empty());
}

TEST_F(BaseDataTest, AFailedImportLeavesTheOldRows)
{
    ASSERT_EQ(sex->importData({code.get(), text.get()}, {"1@#@Male", "2@#@Female"}).rCode,
              RUN_SUCCESS);
    M_NormalColumnDAO stranger;
    // Known to no table; the values are matched to columns by inner name, so adding the row must
    // fail.
    stranger._innerName = "Nowhere_1";
    struct Case {
        const char* name;
        std::string inject;  // SQL on the configuration database
        std::list<M_NormalColumnDAO*> columns;
        std::list<std::string> rows;
    };
    const Case cases[] = {
        // Two columns of the same physical name: the new table cannot be built.
        {"table not built",
         "UPDATE T_M_NormalColumn SET InnerName = 'Code_1' WHERE id = " + id(text->_ID),
         {code.get(), text.get()},
         {"9@#@Nine"}},
        // The values name a column the new table does not have.
        {"row not added", "", {code.get(), &stranger}, {"9@#@Nine"}},
        {"row of the wrong width", "", {code.get(), text.get()}, {"9@#@Nine@#@x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.inject.empty()) {
            // Changes the stored column record only. The object in memory and the existing
            // physical table keep the old name, so rows() can still read the old data.
            sql(c.inject);
        }
        const ResultMsg rm = sex->importData(c.columns, c.rows);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rows(), "1:Male;2:Female");
        // The new table is built beside the old one, under its name with "_imp" added. After a
        // failure that one must be gone and the old one still in place.
        EXPECT_EQ(count("sqlite_master", "name = '" + sex->_innerName + "_imp'"), 0)
            << "nothing half-built stays";
        // Takes back the change of the first case, so that each later case fails for its own
        // reason. For the other cases it writes the name that is already there.
        sql("UPDATE T_M_NormalColumn SET InnerName = 'Text_1' WHERE id = " + id(text->_ID));
    }
}

TEST_F(BaseDataTest, ATableWithoutColumnsOrOutsideADictionaryImportsNothing)
{
    ASSERT_EQ(sex->importData({code.get(), text.get()}, {"1@#@Male"}).rCode, RUN_SUCCESS);

    // Loaded with FindAll, the table does not know its dictionary model.
    std::list<M_EntityTableDAO*> all;
    M_EntityTableDAO::FindAll(all);
    ASSERT_EQ(all.size(), 1u);
    // The same table as sex, with the same rows behind it; it is refused only because this object
    // was loaded without its dictionary.
    ResultMsg rm = all.front()->importData({code.get(), text.get()}, {"2@#@Female"});
    T_deletePtrList(all);
    EXPECT_EQ(rm.rMsg, "所属数据模型，不是数据字典类型，不允许导入数据操作。");
    EXPECT_EQ(rows(), "1:Male");

    // No column in the highest version: the table and its rows stay.
    sql("UPDATE T_M_NormalColumn SET DelVersion = 1");
    rm = sex->importData({code.get(), text.get()}, {"2@#@Female"});
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "该数据类没有属性，不需要继续导入数据。");
    // The message is the same with and without rows, but only losing rows is a failure: with
    // nothing to import the call succeeds.
    rm = sex->importData({}, {});
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(rm.rMsg, "该数据类没有属性，不需要继续导入数据。");
    sql("UPDATE T_M_NormalColumn SET DelVersion = 999999");
    // Neither the refused import nor the columns marked as deleted touched the physical table.
    EXPECT_EQ(rows(), "1:Male");

    ColumnList columns;
    std::list<std::string> values;
    // Belongs to no folder and no model, so there is no version whose columns could be exported.
    M_EntityTableDAO loose;
    loose._name = "Loose";
    EXPECT_EQ(loose.exportData(columns.items, values).rMsg, "找不到最高版本的所属数据模型。");
}
