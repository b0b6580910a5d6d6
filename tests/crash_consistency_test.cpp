// Writes cut off by a crash: a child process stores rows through the
// library, in a loop, and tells the test each row that a call reported as
// stored; the test kills it at random moments, as a crash would stop it.
// After every kill both database files must still be sound (PRAGMA
// integrity_check, on a connection of the test's own) and hold every row
// that was reported.
//
// The children do all the library work (the test process never opens the
// files through the library, so no connection crosses a fork) and end on
// their own, or are killed.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrNativeFiles.h"

using namespace VantorSpace;

namespace {

/// Where the library's files are and what the setup stored in them.
struct Layout {
    std::string configDB;      ///< native path of the configuration database
    std::string instanceFile;  ///< native path of the instance file
    int tableID = 0;
    int nameColumnID = 0;
    int ageColumnID = 0;
    std::string tableInner;  ///< physical table of the rows
    std::string nameInner;   ///< physical column of the row's key text
};

/// Stops a child with a message when a library call failed.
void require(const ResultMsg& rm, const char* what)
{
    if (rm.rCode != RUN_SUCCESS) {
        std::fprintf(stderr, "child: %s failed: %s\n", what, rm.rMsg.c_str());
        std::_Exit(2);
    }
}

/// Writes one line to the pipe whole (a short write to a pipe is atomic);
/// stops the child when the test has gone.
void tell(vtrtest::ChildPipe& pipe, const std::string& line)
{
    if (!pipe.tell(line)) {
        std::_Exit(3);
    }
}

/// The layout as the children get it: the paths and, once the setup has
/// told them, the keys and physical names.
std::vector<std::string> arguments(const Layout& layout)
{
    return {layout.configDB,
            layout.instanceFile,
            std::to_string(layout.tableID),
            std::to_string(layout.nameColumnID),
            std::to_string(layout.ageColumnID)};
}

Layout layoutOf(const std::vector<std::string>& args)
{
    Layout layout;
    layout.configDB = args.at(0);
    layout.instanceFile = args.at(1);
    layout.tableID = std::stoi(args.at(2));
    layout.nameColumnID = std::stoi(args.at(3));
    layout.ageColumnID = std::stoi(args.at(4));
    return layout;
}

/// The setup child (arguments: the layout and the folder of the files): a
/// configuration database with a project, a model, one table (Name, Age)
/// and the model's instance file; reports the keys and physical names.
int setUpFiles(const std::vector<std::string>& args, vtrtest::ChildPipe& pipe)
{
    const Layout layout = layoutOf(args);
    const std::string folder = args.at(5);
    require(VantorNew::createVtrConfigDB(layout.configDB), "createVtrConfigDB");
    require(VantorNew::setCurrVtrConfigDB(layout.configDB), "setCurrVtrConfigDB");
    vtrtest::registerDAOClasses();
    M_ProjectDAO project;
    project._name = "Survey";
    require(project.save(), "project save");
    M_ProjectDAO::setCurrProjectID(project._ID);
    M_EntityModelDAO model;
    model._name = "People";
    model._type = 1;
    require(project.addEntityModel(&model), "addEntityModel");
    M_FolderDAO modelFolder;
    modelFolder._name = "Main";
    require(model.addM_FolderDAO(&modelFolder), "addM_FolderDAO");
    M_EntityTableDAO table;
    table._name = "Person";
    require(modelFolder.addM_EntityTableDAO(&table), "addM_EntityTableDAO");
    M_NormalColumnDAO name;
    name._name = "Name";
    name._dataType = COLUMN_DATA_STRING;
    require(table.addNormalColumnDAO(&model, &name), "add Name");
    M_NormalColumnDAO age;
    age._name = "Age";
    age._dataType = COLUMN_DATA_INT;
    require(table.addNormalColumnDAO(&model, &age), "add Age");
    require(model.createInstance(vtrtest::winPath(folder), "people.db"), "createInstance");
    std::ostringstream out;
    out << table._ID << ' ' << name._ID << ' ' << age._ID << ' ' << table._innerName << ' '
        << name._innerName;
    tell(pipe, out.str());
    return 0;
}

/// The writer child of a round (arguments: the layout and the round): opens
/// both files afresh, says "ready", then stores in turn a row of the table in
/// the instance file (saveData) and a project in the configuration database
/// (a DAO save), telling "row <key>" or "project <key>" after each call that
/// succeeded.
int writeUntilKilled(const std::vector<std::string>& args, vtrtest::ChildPipe& pipe)
{
    const Layout layout = layoutOf(args);
    const std::string round = args.at(5);
    require(VantorNew::setCurrVtrConfigDB(layout.configDB), "setCurrVtrConfigDB");
    vtrtest::registerDAOClasses();
    M_EntityTableDAO* table = nullptr;
    M_NormalColumnDAO* name = nullptr;
    M_NormalColumnDAO* age = nullptr;
    require(M_EntityTableDAO::FindByID(layout.tableID, table), "find table");
    require(M_NormalColumnDAO::FindByID(layout.nameColumnID, name), "find Name");
    require(M_NormalColumnDAO::FindByID(layout.ageColumnID, age), "find Age");
    if (table == nullptr || name == nullptr || age == nullptr) {
        std::fprintf(stderr, "child: the stored table or a column is missing\n");
        return 2;
    }
    require(VantorNew::setCurrentWorkDB(vtrtest::winPath(layout.instanceFile), 1),
            "setCurrentWorkDB");
    M_NormalColumnDAO key;
    key._name = "id";
    key._innerName = "id";
    const std::list<M_NormalColumnDAO*> columns = {&key, name, age};
    tell(pipe, "ready");
    // Bounded, in case the test never kills it.
    for (int k = 1; k <= 200000; ++k) {
        const std::string text = "r" + round + "k" + std::to_string(k);
        if (k % 2 == 0) {
            const ResultMsg rm =
                table->saveData(columns, {"0@#@" + text + "@#@" + std::to_string(k)});
            require(rm, "saveData");
            tell(pipe, "row " + text);
        } else {
            M_ProjectDAO project;
            project._name = text;
            require(project.save(), "project save");
            tell(pipe, "project " + text);
        }
    }
    return 0;
}

const vtrtest::ChildRole setUpRole("crash-setup", setUpFiles);
const vtrtest::ChildRole writerRole("crash-writer", writeUntilKilled);

/// The first line of a child, waiting up to `timeoutMs` for it; "" when
/// none came.
std::string firstLine(vtrtest::ChildProcess& child, std::vector<std::string>& lines,
                      int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (lines.empty() && std::chrono::steady_clock::now() < until &&
           child.readSome(lines, timeoutMs)) {
    }
    return lines.empty() ? "" : lines.front();
}

/// The first column of every row of a query, on the test's own connection.
std::set<std::string> column(sqlite3* db, const std::string& sql)
{
    std::set<std::string> values;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        values.insert(t != nullptr ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    return values;
}

/// Checks one file after a kill: sound, and holding every key reported.
void checkFile(const std::string& path, const std::string& keysSql,
               const std::vector<std::string>& reported)
{
    SCOPED_TRACE(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(vtrwin::sqliteFileName(path).c_str(), &db, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(column(db, "PRAGMA integrity_check"), std::set<std::string>{"ok"});
    const std::set<std::string> stored = column(db, keysSql);
    for (const std::string& key : reported) {
        EXPECT_EQ(stored.count(key), 1u) << "reported as stored, but missing: " << key;
    }
    sqlite3_close(db);
}

}  // namespace

TEST(CrashConsistency, RowsReportedAsStoredOutliveAKillAndTheFilesStaySound)
{
    vtrtest::TempDir dir;
    Layout layout;
    layout.configDB = dir.file("config.db");
    layout.instanceFile = dir.file("people.db");

    std::vector<std::string> made;
    std::string line;
    {
        std::vector<std::string> args = arguments(layout);
        args.push_back(dir.path());
        vtrtest::ChildProcess setup(setUpRole, args);
        ASSERT_TRUE(setup.started());
        line = firstLine(setup, made, 60000);
        ASSERT_EQ(setup.wait(), 0) << "the setup child failed";
    }
    std::istringstream(line) >> layout.tableID >> layout.nameColumnID >> layout.ageColumnID >>
        layout.tableInner >> layout.nameInner;
    ASSERT_GT(layout.tableID, 0) << line;
    ASSERT_FALSE(layout.nameInner.empty()) << line;

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to 120 ms of writing before the kill; some kills come before the
    // first row is done.
    std::uniform_int_distribution<int> writingMs(0, 120);
    const int rounds = 20;
    size_t rows = 0;
    size_t projects = 0;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> args = arguments(layout);
        args.push_back(std::to_string(round));
        vtrtest::ChildProcess writer(writerRole, args);
        ASSERT_TRUE(writer.started());
        std::vector<std::string> lines;
        const bool ready = firstLine(writer, lines, 30000) == "ready";
        if (ready) {
            // Keep the pipe drained while the child writes.
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(writingMs(random));
            while (std::chrono::steady_clock::now() < until) {
                writer.readSome(lines, 1);
            }
        }
        writer.kill();
        const int status = writer.wait();
        while (writer.readSome(lines, 0)) {
        }
        ASSERT_TRUE(ready) << "the writer never got ready";
        ASSERT_EQ(status, -1) << "the writer ended on its own";

        std::vector<std::string> rowKeys;
        std::vector<std::string> projectKeys;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.rfind("row ", 0) == 0) {
                rowKeys.push_back(line.substr(4));
            } else if (line.rfind("project ", 0) == 0) {
                projectKeys.push_back(line.substr(8));
            } else {
                ADD_FAILURE() << "unexpected line from the writer: " << line;
            }
        }
        rows += rowKeys.size();
        projects += projectKeys.size();
        checkFile(layout.instanceFile,
                  "SELECT \"" + layout.nameInner + "\" FROM \"" + layout.tableInner + "\"",
                  rowKeys);
        checkFile(layout.configDB, "SELECT Name FROM T_M_Project", projectKeys);
        if (HasFailure()) {
            return;
        }
    }
    // The kills must also have come while rows were being written.
    EXPECT_GT(rows, 0u);
    EXPECT_GT(projects, 0u);
}
