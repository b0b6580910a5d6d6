// What the platform headers give hosts and generated code besides the DAO
// base: the bases of the objects of the platform's own databases (which
// database their rows go to), the mapper base of project-management
// tables, the project file a host opens, and DELETE_PRT.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "DAO.h"
#include "Mapper.h"
#include "ProjectDAO.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

// Checked at compile time, so a base that stops deriving from DAO or Mapper breaks the build
// before a test runs. The probes below rely on it when they are handed around as plain DAO
// pointers.
static_assert(std::is_base_of<DAO, totalDAO>::value, "totalDAO is a DAO");
static_assert(std::is_base_of<DAO, subDBDAO>::value, "subDBDAO is a DAO");
static_assert(std::is_base_of<DAO, dataDictionaryDAO>::value, "dataDictionaryDAO is a DAO");
static_assert(std::is_base_of<Mapper, totalMapper>::value, "totalMapper is a Mapper");

/// A one-column row of the table T_probe, stored through `Base`.
template <class Base>
class ProbeDAO : public Base {
public:
    // Defined after ProbeMapper, because its body names that template.
    Mapper* createMapper() override;
    std::string _label;
};

// Takes the same `Base` as the row class, so each mapper accepts the rows of its own ProbeDAO and
// no other.
template <class Base>
class ProbeMapper : public totalMapper {
public:
    ProbeMapper() { _entityInnerName = "T_probe"; }
    int doSave(ITableData& row, DAO* pdao) override
    {
        // dynamic_cast gives null both for a null pointer and for an object of another class, so
        // either one fails before `row` is touched.
        auto* probe = dynamic_cast<ProbeDAO<Base>*>(pdao);
        if (probe == nullptr) {
            return RUN_FAIL;
        }
        row._tableInnerName = _entityInnerName;
        // Has to match the number of slots filled below, which are numbered from 0. The key is
        // left out, since the table assigns it on insert.
        row._colNum = 1;
        row._cloInnerName[0] = "Label";
        row._colType[0] = COL_TYPE_STRING;
        row._colValue[0] = probe->_label;
        return RUN_SUCCESS;
    }
};

template <class Base>
Mapper* ProbeDAO<Base>::createMapper()
{
    // Allocated with new, so whoever asks for the mapper has to release it.
    return new ProbeMapper<Base>();
}

/// A configuration database and a work database, both current, each with
/// the user table T_probe.
class PlatformBases : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files get the same table on purpose: a row sent to the wrong database is then
        // stored there and shows up in labels(), instead of failing for lack of a table.
        for (const std::string& file : {config(), work()}) {
            ASSERT_EQ(VantorNew::createVtrConfigDB(file).rCode, RUN_SUCCESS);
            ASSERT_EQ(vtrtest::execSql(file, "CREATE TABLE T_probe (id INTEGER PRIMARY KEY "
                                             "AUTOINCREMENT, Label TEXT)"),
                      "");
        }
        // The switches come after the creation, as they need existing files. A fatal failure up to
        // here makes gtest skip the test body.
        ResultMsg rm = VantorNew::setCurrVtrConfigDB(config());
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        rm = VantorNew::setCurrentWorkDB(work(), 1);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    std::string config() const { return dir.file("config.db"); }
    std::string work() const { return dir.file("work.db"); }

    /// The labels of the rows of T_probe in `file`, joined with ",".
    static std::string labels(const std::string& file)
    {
        // For a table without rows group_concat yields NULL, which the tests expect to read as an
        // empty string.
        return vtrtest::querySql(file, "SELECT group_concat(Label, ',') FROM T_probe");
    }

    vtrtest::TempDir dir;
};

TEST_F(PlatformBases, EachBaseStoresItsRowsInItsDatabase)
{
    struct Case {
        const char* base;
        std::function<std::unique_ptr<DAO>(const std::string&)> make;
        // A function rather than a pointer, so the manager is fetched when the case runs and is
        // the one current at that moment.
        std::function<InstanceDataManager*()> manager;
        bool inConfig;  ///< true: the configuration database, false: the work database
    };
    // `tag` is a null pointer that carries only a type and is never dereferenced. For a
    // ProbeDAO<totalDAO>* argument, remove_pointer_t gives ProbeDAO<totalDAO>, and the inner
    // lambda builds that class behind a DAO pointer.
    auto make = [](auto* tag) {
        using Probe = std::remove_pointer_t<decltype(tag)>;
        return [](const std::string& label) {
            auto probe = std::make_unique<Probe>();
            probe->_label = label;
            return std::unique_ptr<DAO>(std::move(probe));
        };
    };
    const Case cases[] = {
        {"totalDAO", make(static_cast<ProbeDAO<totalDAO>*>(nullptr)),
         VantorNew::getCurrVtrConfigIDM, true},
        {"subDBDAO", make(static_cast<ProbeDAO<subDBDAO>*>(nullptr)),
         VantorNew::getCurrentWorkDBIDM, false},
        {"dataDictionaryDAO", make(static_cast<ProbeDAO<dataDictionaryDAO>*>(nullptr)),
         VantorNew::getCurrVtrConfigIDM, true},
    };
    // Both strings grow over the loop. After the first case they are "totalDAO" and "", after the
    // second "totalDAO" and "subDBDAO", after the third "totalDAO,dataDictionaryDAO" and
    // "subDBDAO".
    std::string inConfig;
    std::string inWork;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // The name of the base is also the label, so a stored row tells which base wrote it.
        std::unique_ptr<DAO> probe = c.make(c.base);
        EXPECT_EQ(probe->getIDM(), c.manager());
        const ResultMsg rm = probe->save(0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_GT(probe->_ID, 0);
        std::string& expected = c.inConfig ? inConfig : inWork;
        expected += (expected.empty() ? "" : ",") + std::string(c.base);
        // Both files are compared in each round: one must have gained the row and the other must
        // be unchanged.
        EXPECT_EQ(labels(config()), inConfig);
        EXPECT_EQ(labels(work()), inWork);
    }
}

TEST(TotalMapper, IsAMapperThatTheLibraryFrees)
{
    Mapper* mapper = new totalMapper();
    ITableData row;
    // The base mapper stores and loads nothing by itself: saving reports failure and loading gives
    // null, so a class derived from it has to override both to be of use.
    EXPECT_EQ(mapper->doSave(row, nullptr), RUN_FAIL);
    EXPECT_EQ(mapper->doLoad(row), nullptr);
    // Takes the place of delete for a mapper made with new. The pointer must not be used
    // afterwards.
    releaseMapper(mapper);
}

TEST(ProjectFile, ThePathJoinsFolderAndFileName)
{
    // A separator is added only when the folder is not empty and does not already end in a
    // backslash or slash. With an empty folder the result is the bare file name, not "\a.qvpj",
    // which would point to the root of the drive.
    const struct {
        const char* folder;
        const char* file;
        const char* path;
    } cases[] = {
        {"D:\\TEST\\p1", "a.qvpj", "D:\\TEST\\p1\\a.qvpj"},
        {"D:\\TEST\\p1\\", "a.qvpj", "D:\\TEST\\p1\\a.qvpj"},
        {"D:/TEST/p1/", "a.qvpj", "D:/TEST/p1/a.qvpj"},
        {"", "a.qvpj", "a.qvpj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.file);
        ProjectDAO project;
        project._folderPath = c.folder;
        project._projectFileName = c.file;
        EXPECT_EQ(project.projectFilePath(), c.path);
    }
}

TEST_F(PlatformBases, OpeningAProjectMakesItsFileTheConfigurationDatabase)
{
    const std::string file = dir.file("project.qvpj");
    ASSERT_EQ(VantorNew::createVtrConfigDB(file).rCode, RUN_SUCCESS);
    ASSERT_EQ(vtrtest::execSql(file, "CREATE TABLE T_probe (id INTEGER PRIMARY KEY "
                                     "AUTOINCREMENT, Label TEXT)"),
              "");
    // Counts over both rounds, because the two spellings of the folder lead to the same file: it
    // holds one row after the first and two after the second.
    int stored = 0;
    for (const std::string& folder :
         {vtrtest::winPath(dir.path()), vtrtest::winPath(dir.path()) + "\\"}) {
        SCOPED_TRACE(folder);
        // Goes back to the other database first. Otherwise the second round would find the project
        // file still current and prove nothing about open().
        ASSERT_EQ(VantorNew::setCurrVtrConfigDB(config()).rCode, RUN_SUCCESS);
        ProjectDAO project;
        project._folderPath = folder;
        // Differs from the file name to show that the path is built from _projectFileName and not
        // from _name.
        project._name = "any name";
        project._projectFileName = "project.qvpj";
        const ResultMsg rm = project.open();
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        // Both rounds expect the same path, so a trailing backslash on the folder must not be
        // doubled.
        EXPECT_EQ(VantorNew::getCurrentVtrConfigDB(), vtrtest::winPath(file));
        EXPECT_EQ(VantorNew::getCurrPlatformStatus(), "OK");
        // Rows now go to the project file.
        ProbeDAO<totalDAO> probe;
        probe._label = "in the project";
        ASSERT_EQ(probe.save(0).rCode, RUN_SUCCESS);
        EXPECT_EQ(vtrtest::querySql(file, "SELECT count(*) FROM T_probe"),
                  std::to_string(++stored));
        EXPECT_EQ(labels(config()), "");
    }
}

TEST_F(PlatformBases, AProjectThatCannotBeOpenedChangesNothing)
{
    // This file exists but holds plain text, so it can only be refused for its content, unlike the
    // missing one.
    vtrtest::writeText(dir.file("plain.qvpj"), "no database");
    // The first message says that the project file name is empty, the other two that the project
    // file cannot be opened.
    const struct {
        const char* why;
        std::string file;
        const char* message;  ///< how the message begins
    } cases[] = {
        {"no file name", "", "ERROR: ProjectDAO::open() 项目文件名为空。"},
        {"a missing file", "missing.qvpj", "ERROR: ProjectDAO::open() 不能打开项目文件 "},
        {"a file that is no database", "plain.qvpj", "ERROR: ProjectDAO::open() 不能打开项目文件 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ProjectDAO project;
        project._folderPath = vtrtest::winPath(dir.path());
        project._projectFileName = c.file;
        const ResultMsg rm = project.open();
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        // rfind with position 0 can match only at the very start, so this tests how the message
        // begins and leaves the rest free.
        EXPECT_EQ(rm.rMsg.rfind(c.message, 0), 0u) << rm.rMsg;
        // Unlike a failed VantorNew::setCurrVtrConfigDB, a failed open() leaves the former
        // database current and usable, which the save below confirms.
        EXPECT_EQ(VantorNew::getCurrentVtrConfigDB(), config());
        EXPECT_EQ(VantorNew::getCurrPlatformStatus(), "OK");
        ProbeDAO<totalDAO> probe;
        probe._label = c.why;
        EXPECT_EQ(probe.save(0).rCode, RUN_SUCCESS);
    }
    // One row from each round, all in the database that was current before the failed calls.
    EXPECT_EQ(labels(config()), "no file name,a missing file,a file that is no database");
}

TEST(DeletePtr, DeletesAndSetsNullAsOneStatementWithoutASemicolon)
{
    // The macro already forms a complete statement. A semicolon after it would add an empty second
    // statement and cut the "else" off from its "if".
    int* p = new int(7);
    int* q = nullptr;
    // A whole statement: it may stand between "if" and "else".
    if (p != nullptr)
        DELETE_PRT(p)
    else
        ADD_FAILURE() << "p was null";
    EXPECT_EQ(p, nullptr);
    // Deleting a null pointer does nothing, so the macro may be used on a pointer that is already
    // null.
    DELETE_PRT(q)
    EXPECT_EQ(q, nullptr);

    std::string* text = new std::string("freed");
    DELETE_PRT(text)
    EXPECT_EQ(text, nullptr);
}

}  // namespace
