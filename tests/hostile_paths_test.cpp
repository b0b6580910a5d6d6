// Paths and names that the calls below would read otherwise than they are
// written: text with a NUL byte inside (the C calls stop at it, the string
// goes on), and bytes that are not GBK (they would become "?", so that two
// names reach one file). Every such text is refused with the call's own
// failure result, and nothing on disk or in the database changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "DataManager.h"
#include "DiskHelper.h"
#include "FileHelper.h"
#include "FolderHelper.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrNativeFiles.h"
#include "VtrSession.h"
#include "VtrWinApi.h"

using namespace VantorSpace;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using vtrtest::column;

using vtrtest::readText;
using vtrtest::winPath;
using vtrtest::writeText;

// Narrow literals of this file are GBK at run time; u8 literals are UTF-8.

/// `text`, a NUL byte, then `rest`.
std::string withNul(const std::string& text, const std::string& rest = "")
{
    return text + std::string(1, '\0') + rest;
}

/// Results as text, so that one table holds calls of every kind; a NUL byte
/// shows as "\0".
std::string shown(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return out + "\"";
}
std::string shown(bool b) { return b ? "true" : "false"; }
std::string shown(int i) { return std::to_string(i); }
std::string shown(double d) { return d == 0.0 ? "0" : d > 0.0 ? "more than 0" : "less than 0"; }
std::string shown(const std::vector<std::string>& v)
{
    std::string out = "[";
    for (const std::string& s : v) {
        out += (out.size() > 1 ? ", " : "") + shown(s);
    }
    return out + "]";
}

/// One call: its label, the call with its result as text, that result by hand.
struct Case {
    const char* call;
    std::function<std::string()> run;
    std::string expected;
};

/// Every entry below the native folder `root`, one line each in name order:
/// a folder with "/" after it, a file with ":" and its content (a long one
/// only with its length).
std::string treeOf(const std::string& root)
{
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    const fs::path top = vtrwin::fsPath(root);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top)) {
        std::string line = fs::relative(e.path(), top).generic_u8string();
        if (e.is_symlink() || !e.is_directory()) {
            const std::string content = readText(vtrwin::fromFsPath(e.path()));
            line += ":" + (content.size() <= 16 ? content
                                                 : std::to_string(content.size()) + " bytes");
        } else {
            line += "/";
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

/// Runs every case on a fresh fixture made by `make` and checks its result
/// and that the folder `root` holds `tree` afterwards.
void runCases(const std::vector<Case>& cases, const std::string& root,
              const std::function<void()>& make, const std::string& tree)
{
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        for (const fs::directory_entry& e : fs::directory_iterator(vtrwin::fsPath(root))) {
            fs::remove_all(e.path());
        }
        make();
        ASSERT_EQ(treeOf(root), tree) << "fixture of " << c.call;
        CaptureStdout();
        const std::string got = c.run();
        GetCapturedStdout();
        EXPECT_EQ(got, c.expected) << c.call;
        EXPECT_EQ(treeOf(root), tree) << c.call << " changed the disk";
    }
}

// --- a NUL byte in a path -------------------------------------------------------

/// A folder "tree" with files and folders in it, in a temporary folder.
class NulPathTest : public ::testing::Test {
protected:
    static constexpr const char* kTree =
        "tree/\n"
        "tree/a.txt:A\n"
        "tree/b.txt:BB\n"
        "tree/sub/\n"
        "tree/sub/c.txt:CCC\n"
        "tree/sub/deep/\n";

    void makeTree() const
    {
        vtrtest::makeDir(dir.file("tree"));
        vtrtest::makeDir(dir.file("tree/sub"));
        vtrtest::makeDir(dir.file("tree/sub/deep"));
        writeText(dir.file("tree/a.txt"), "A");
        writeText(dir.file("tree/b.txt"), "BB");
        writeText(dir.file("tree/sub/c.txt"), "CCC");
    }
    void run(const std::vector<Case>& cases) const
    {
        runCases(cases, dir.path(), [this] { makeTree(); }, kTree);
    }
    std::string w(const std::string& rel) const { return winPath(dir.file(rel)); }

    vtrtest::TempDir dir;
};

TEST_F(NulPathTest, FileAndFolderCallsRefuseIt)
{
    const std::string tree = w("tree");
    const std::string a = w("tree/a.txt");
    const std::string b = w("tree/b.txt");
    run({
        {"FolderHelper::FolderExists",
         [&] { return shown(FolderHelper::FolderExists(withNul(tree, "x"))); }, "false"},
        {"FolderHelper::createDirFolder",
         [&] { return shown(FolderHelper::createDirFolder(withNul(w("new"), "x"))); }, "-1"},
        {"FolderHelper::createDirs",
         [&] { return shown(FolderHelper::createDirs(withNul(w("made/deeper"), "x"))); }, "false"},
        {"FolderHelper::FilesInFolder",
         [&] { return shown(FolderHelper::FilesInFolder(withNul(a))); }, "[]"},
        {"FolderHelper::SubFolderNames",
         [&] { return shown(FolderHelper::SubFolderNames(withNul(w("tree/sub")))); }, "[]"},
        {"FolderHelper::DelDir of a file",
         [&] {
             std::string path = withNul(a, "x");
             return shown(FolderHelper::DelDir(path));
         },
         "1"},
        {"FolderHelper::copyDir from it",
         [&] { return shown(FolderHelper::copyDir(withNul(a, "x"), w("copy"))); }, "3"},
        {"FolderHelper::copyDir into it",
         [&] { return shown(FolderHelper::copyDir(w("tree/sub"), withNul(w("copy"), "x"))); },
         "11"},
        {"FolderHelper::folderPathFromFullPath",
         [&] { return shown(FolderHelper::folderPathFromFullPath(withNul(a, "x"))); }, "\"\""},
        {"FileHelper::copyFile from it",
         [&] { return shown(FileHelper::copyFile(withNul(a, "x"), w("t.txt"))); }, "1"},
        {"FileHelper::copyFile onto it",
         [&] { return shown(FileHelper::copyFile(a, withNul(w("t.txt"), "x"))); }, "2"},
        {"FileHelper::copyFileDate from it",
         [&] { return shown(FileHelper::copyFileDate(withNul(a, "x"), b)); }, "1"},
        {"FileHelper::copyFileDate onto it",
         [&] { return shown(FileHelper::copyFileDate(a, withNul(b, "x"))); }, "1"},
        {"FileHelper::delFile", [&] { return shown(FileHelper::delFile(withNul(a, "x"))); }, "-1"},
        {"FileHelper::fileSizeByte",
         [&] { return shown(FileHelper::fileSizeByte(withNul(b, "x"))); }, "0"},
        {"FileHelper::isFileExists",
         [&] { return shown(FileHelper::isFileExists(withNul(a, "x"))); }, "false"},
        {"DiskHelper::folderSizeK",
         [&] {
             double sum = 0.0;
             const int rc = DiskHelper::folderSizeK(withNul(w("tree/sub/c.txt")), sum);
             return shown(rc) + " " + shown(sum);
         },
         "1 0"},
        {"DiskHelper::pathType_Existed",
         [&] { return shown(DiskHelper::pathType_Existed(withNul(a, "x")).rCode); }, "-1"},
        {"DiskHelper::isDiskEnough of a target",
         [&] { return shown(DiskHelper::isDiskEnough(withNul(tree, "x"), 0.0).rCode); }, "1"},
        {"DiskHelper::isDiskEnough of a source",
         [&] { return shown(DiskHelper::isDiskEnough(withNul(a, "x"), tree).rCode); }, "1"},
    });
}

// The C calls read "tree\sub" while the joined paths keep growing after the
// NUL byte: without the refusal these walks never end.
TEST_F(NulPathTest, TreeWalksRefuseIt)
{
    run({
        {"FolderHelper::SubFolderPathsR",
         [&] {
             std::vector<std::string> paths;
             FolderHelper::SubFolderPathsR(withNul(w("tree/sub")), paths);
             return shown(paths);
         },
         "[]"},
        {"FolderHelper::DelDir of a folder",
         [&] {
             std::string path = withNul(w("tree/sub"));
             return shown(FolderHelper::DelDir(path));
         },
         "1"},
    });
}

TEST(NulPathText, PathTextsRefuseIt)
{
    const std::string file = "C:\\tmp\\tree\\a.txt";
    const Case cases[] = {
        {"FolderHelper::folderPathFromFileFullPathStr of a NUL first",
         [] { return shown(FolderHelper::folderPathFromFileFullPathStr(withNul("", "x"))); },
         "\"\""},
        {"FolderHelper::folderPathFromFileFullPathStr",
         [&] { return shown(FolderHelper::folderPathFromFileFullPathStr(withNul(file, "x"))); },
         "\"\""},
        {"FileHelper::fileNameFromFullPath",
         [&] { return shown(FileHelper::fileNameFromFullPath(withNul(file, "\\evil"))); },
         "\"\""},
        {"DiskHelper::pathType",
         [] { return shown(DiskHelper::pathType(withNul("C:\\tmp\\dir", ".txt")).rCode); }, "-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.call;
    }
}

TEST(NulPathService, DatabasePathsRefuseIt)
{
    vtrtest::TempDir dir;
    const std::string db = dir.file("config.db");
    const auto make = [&] {
        ASSERT_EQ(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
    };
    // The names of the files in the folder: a database made under a cut-off
    // name shows as a file of its own.
    const auto tree = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(vtrwin::fsPath(dir.path()))) {
            names.push_back(vtrwin::fromFsPath(e.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return shown(names);
    };
    make();
    const std::string expectedTree = "[\"config.db\"]";
    ASSERT_EQ(tree(), expectedTree);
    const Case cases[] = {
        {"VantorNew::createVtrConfigDB",
         [&] { return shown(VantorNew::createVtrConfigDB(withNul(dir.file("nul.db"), ".evil")).rCode); },
         "1"},
        {"VtrService::createDatabase of a Windows path",
         [&] {
             return shown(VtrService::instance()->createDatabase(
                              withNul(winPath(dir.file("win.db")), "x")).rCode);
         },
         "1"},
        {"VtrService::createSession",
         [&] {
             VtrSession* s = nullptr;
             const ResultMsg rm = VtrService::instance()->createSession(withNul(db, "x"), s);
             const bool none = s == nullptr;
             delete s;
             return shown(rm.rCode) + (none ? " no session" : " a session");
         },
         "1 no session"},
        {"VtrService::checkCatalog",
         [&] { return shown(VtrService::instance()->checkCatalog(withNul(db, "x")).rCode); }, "1"},
        {"VantorNew::setCurrVtrConfigDB",
         [&] { return shown(VantorNew::setCurrVtrConfigDB(withNul(db, "x")).rCode); }, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.call;
        EXPECT_EQ(tree(), expectedTree) << c.call << " changed the disk";
    }

    const ResultMsg rm = VtrService::instance()->createDatabase(withNul(dir.file("nul.db"), ".evil"));
    EXPECT_EQ(rm.rMsg, "ERROR: 数据库文件路径无效（含有空字符或无法转换的字符）：" + dir.file("nul.db") +
                           "\\0.evil");
}

// --- a NUL byte in a table or column name ------------------------------------------

/// A database with the table "U_Person_1" and one row in it.
class NulNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dir.file("data.db");
        ASSERT_EQ(VtrService::instance()->createDatabase(db).rCode, RUN_SUCCESS);
        ResultMsg rm = VtrService::instance()->createSession(db, session);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        ASSERT_EQ(session->createInstanceDataManager(idm, 1).rCode, RUN_SUCCESS);
        MTable t;
        t.name = "person";
        t.innerName = "U_Person_1";
        ASSERT_EQ(idm->addMTableInstance(t, {column("Name_1", 2), column("Age_1", 1),
                                             column("Curve_1", 5)}).rCode,
                  RUN_SUCCESS);
        int id = 0;
        ASSERT_EQ(idm->insertRow(row("Name_1", "Ann"), id).rCode, RUN_SUCCESS);
        ASSERT_EQ(id, 1);
        double curve[] = {1.0};
        ASSERT_EQ(idm->updateIBlobTableData("U_Person_1", "Curve_1", curve, 1, 1).rCode,
                  RUN_SUCCESS);
    }
    void TearDown() override
    {
        delete idm;
        delete session;
    }

    static ITableData row(const std::string& column, const std::string& value,
                          const std::string& table = "U_Person_1")
    {
        ITableData r;
        r._tableInnerName = table;
        r._colNum = 1;
        r._cloInnerName[0] = column;
        r._colType[0] = 2;
        r._colValue[0] = value;
        return r;
    }
    static IQueryCondition cond(const std::string& column, const std::string& value)
    {
        IQueryCondition c;
        c.columnInnerName = column;
        c.operation = "=";
        c.columValue = value;
        return c;
    }
    /// The user tables, the columns of "U_Person_1" and its rows.
    std::string state() const
    {
        return vtrtest::querySql(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                     "sqlite_master WHERE type='table' AND name LIKE 'U\\_%' "
                                     "ESCAPE '\\' ORDER BY name)") +
               " | " +
               vtrtest::querySql(db, "SELECT group_concat(name, ',') FROM "
                                     "pragma_table_info('U_Person_1')") +
               " | " +
               vtrtest::querySql(db, "SELECT group_concat(id || ':' || ifnull(Name_1, '') || ':' "
                                     "|| ifnull(Age_1, '') || ':' || hex(Curve_1), ';') "
                                     "FROM U_Person_1");
    }

    vtrtest::TempDir dir;
    std::string db;
    VtrSession* session = nullptr;
    InstanceDataManager* idm = nullptr;
};

TEST_F(NulNameTest, TableAndColumnNamesRefuseIt)
{
    const std::string table = withNul("U_Person_1", "x");
    const std::string col = withNul("Name_1", "x");
    const std::string blobCol = withNul("Curve_1", "x");
    const auto code = [](const ResultMsg& rm) { return shown(rm.rCode); };
    const auto read = [&](const std::string& t, const std::string& c,
                          std::list<IQueryCondition> conds, IOrderClause* order) {
        std::list<ITableData> rows;
        const ResultMsg rm = idm->getITableData(t, {column(c, 2)}, conds, rows, order);
        return shown(rm.rCode) + " " + shown(static_cast<int>(rows.size()));
    };
    const Case cases[] = {
        {"getITableData of the table", [&] { return read(table, "Name_1", {}, nullptr); }, "1 0"},
        {"getITableData of a column", [&] { return read("U_Person_1", col, {}, nullptr); }, "1 0"},
        {"getITableData with a condition",
         [&] { return read("U_Person_1", "Name_1", {cond(col, "Ann")}, nullptr); }, "1 0"},
        {"getITableData in an order",
         [&] {
             IOrderClause order;
             order.orderColumn = col;
             return read("U_Person_1", "Name_1", {}, &order);
         },
         "1 0"},
        {"addITableData into the table",
         [&] { return code(idm->addITableData(row("Name_1", "Bob", table), 1)); }, "1"},
        {"addITableData into a column", [&] { return code(idm->addITableData(row(col, "Bob"), 1)); },
         "1"},
        {"updateRowById of a column", [&] { return code(idm->updateRowById(row(col, "Bob"), 1)); },
         "1"},
        {"updateITableData with a condition",
         [&] { return code(idm->updateITableData(row("Name_1", "Bob"), {cond(col, "Ann")})); },
         "1"},
        {"deleteITableDataAll", [&] { return code(idm->deleteITableDataAll(table)); }, "1"},
        {"deleteITableDataById", [&] { return code(idm->deleteITableDataById(table, 1)); }, "1"},
        {"deleteITableDataByCondition",
         [&] { return code(idm->deleteITableDataByCondition("U_Person_1", {cond(col, "Ann")})); },
         "1"},
        {"getIBlobTableData",
         [&] {
             double* data = nullptr;
             int size = 0;
             const ResultMsg rm = idm->getIBlobTableData("U_Person_1", blobCol, 1, data, size);
             delete[] data;
             return shown(rm.rCode) + " " + shown(size);
         },
         "1 0"},
        {"updateIBlobTableData",
         [&] {
             double data[] = {2.0, 3.0};
             return code(idm->updateIBlobTableData("U_Person_1", blobCol, data, 2, 1));
         },
         "1"},
        {"addNormalColumnInstance to the table",
         [&] { return code(idm->addNormalColumnInstance(table, column("New_1", 2))); }, "1"},
        {"addNormalColumnInstance of a column",
         [&] {
             return code(idm->addNormalColumnInstance("U_Person_1", column(withNul("New_1", "x"), 2)));
         },
         "1"},
        {"addMTableInstance of the table",
         [&] {
             MTable t;
             t.innerName = withNul("U_Other_1", "x");
             return code(idm->addMTableInstance(t, {}));
         },
         "1"},
        {"addMTableInstance of a column",
         [&] {
             MTable t;
             t.innerName = "U_Other_1";
             return code(idm->addMTableInstance(t, {column(withNul("A_1", "x"), 2)}));
         },
         "1"},
        {"delTableInstance", [&] { return code(idm->delTableInstance(table)); }, "1"},
    };
    const std::string expected = "U_Person_1 | id,Name_1,Age_1,Curve_1 | 1:Ann::000000000000F03F";
    ASSERT_EQ(state(), expected);
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.call;
        EXPECT_EQ(state(), expected) << c.call << " changed the database";
    }

    EXPECT_EQ(idm->updateRowById(row(col, "Bob"), 1).rMsg, "ERROR: 列名含有空字符：Name_1\\0x");
    EXPECT_EQ(idm->deleteITableDataAll(table).rMsg, "ERROR: 数据表名含有空字符：U_Person_1\\0x");
}

// --- bytes that are not GBK ---------------------------------------------------------

TEST(InexactPath, HasNoNativeForm)
{
#ifdef _WIN32
    GTEST_SKIP() << "a Windows path is native there: the system reads its bytes itself";
#endif
    const struct {
        std::string windows;
        std::string native;
    } cases[] = {
        {"C:\\tmp\\\xFF.txt", ""},        // never a GBK byte
        {"C:\\tmp\\\xFE.txt", ""},        // a lead byte before no trail byte
        {"C:\\tmp\\\x81 b", ""},
        {"C:\\tmp\\ab\x81", ""},          // a lead byte cut off at the end
        {withNul("C:\\tmp\\a", "b"), ""},
        {"C:\\tmp\\?.txt", "/tmp/?.txt"},  // a real "?" is a name like any other
        {"C:\\tmp\\数据\\乗", u8"/tmp/数据/乗"},
        {"C:\\tmp\\\x80", u8"/tmp/€"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vtrwin::nativePath(c.windows), c.native) << shown(c.windows);
    }
}

/// Files and folders whose native names hold a real "?", the name that
/// unreadable bytes used to become.
class InexactPathTest : public ::testing::Test {
protected:
    static constexpr const char* kTree =
        "?.txt:Q\n"
        "?/\n"
        "?/keep.txt:K\n"
        "e?/\n";

    void makeTree() const
    {
        writeText(dir.file("?.txt"), "Q");
        vtrtest::makeDir(dir.file("?"));
        writeText(dir.file("?/keep.txt"), "K");
        vtrtest::makeDir(dir.file("e?"));
    }
    void run(const std::vector<Case>& cases) const
    {
        runCases(cases, dir.path(), [this] { makeTree(); }, kTree);
    }
    std::string w(const std::string& rel) const { return winPath(dir.file(rel)); }

    vtrtest::TempDir dir;
};

TEST_F(InexactPathTest, ReachesNoFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "\"?\" is no file name on Windows, and its code page reads these bytes "
                    "itself (0xFF is U+F8F5 there, a name like any other)";
#endif
    const std::string file = w("\xFF.txt");
    const std::string file2 = w("\xFE.txt");
    const std::string folder = w("\xFF");
    const std::string folder2 = w("\x81");
    const auto handle = [](HANDLE h) {
        const bool none = h == INVALID_HANDLE_VALUE;
        return std::string(none ? "none" : "a handle");
    };
    run({
        {"_stat64i32",
         [&] {
             struct _stat64i32 st;
             return shown(_stat64i32(file.c_str(), &st));
         },
         "-1"},
        {"_access", [&] { return shown(_access(file2.c_str(), 0)); }, "-1"},
        {"_fsopen",
         [&] {
             FILE* f = _fsopen(file.c_str(), "wb", _SH_DENYNO);
             const bool none = f == nullptr;
             if (f != nullptr) {
                 std::fclose(f);
             }
             return std::string(none ? "none" : "a file");
         },
         "none"},
        {"_mkdir", [&] { return shown(_mkdir(w("new\xFF").c_str())); }, "-1"},
        {"_rmdir", [&] { return shown(_rmdir(w("e\xFF").c_str())); }, "-1"},
        {"_findfirst64i32",
         [&] {
             _finddata64i32_t entry;
             const intptr_t h = _findfirst64i32((folder + "\\*.*").c_str(), &entry);
             if (h != -1) {
                 _findclose(h);
             }
             return std::string(h == -1 ? "none" : "a listing");
         },
         "none"},
        {"FindFirstFileA",
         [&] {
             WIN32_FIND_DATAA data;
             HANDLE h = FindFirstFileA(file2.c_str(), &data);
             const std::string got = handle(h);
             if (h != INVALID_HANDLE_VALUE) {
                 FindClose(h);
             }
             return got;
         },
         "none"},
        {"CreateFileA",
         [&] {
             HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
             const std::string got = handle(h);
             if (h != INVALID_HANDLE_VALUE) {
                 CloseHandle(h);
             }
             return got;
         },
         "none"},
        {"GetDiskFreeSpaceExA",
         [&] {
             ULARGE_INTEGER free;
             return shown(GetDiskFreeSpaceExA(folder2.c_str(), &free, nullptr, nullptr) != FALSE);
         },
         "false"},
        {"FileHelper::isFileExists", [&] { return shown(FileHelper::isFileExists(file)); }, "false"},
        {"FileHelper::isFileExists of a real \"?\"",
         [&] { return shown(FileHelper::isFileExists(w("?.txt"))); }, "true"},
        {"FileHelper::writeFile",
         [&] {
             char data[] = "X";
             return shown(FileHelper::writeFile(file2.c_str(), data, 1));
         },
         "0"},
        {"FileHelper::delFile", [&] { return shown(FileHelper::delFile(file)); }, "-1"},
        {"FileHelper::copyFile",
         [&] { return shown(FileHelper::copyFile(file, w("copy.txt"))); }, "1"},
        {"FolderHelper::FolderExists",
         [&] { return shown(FolderHelper::FolderExists(folder2)); }, "false"},
        {"FolderHelper::createDirFolder",
         [&] { return shown(FolderHelper::createDirFolder(w("new\xFF"))); }, "-1"},
        {"FolderHelper::createDirs",
         [&] { return shown(FolderHelper::createDirs(w("new\xFF/deeper"))); }, "false"},
        {"FolderHelper::copyDir into it",
         [&] { return shown(FolderHelper::copyDir(w("?"), w("copy\xFF"))); }, "1"},
        {"FolderHelper::FilesInFolder",
         [&] { return shown(FolderHelper::FilesInFolder(folder)); }, "[]"},
        {"FolderHelper::DelDir",
         [&] {
             std::string path = folder2;
             return shown(FolderHelper::DelDir(path));
         },
         "1"},
        {"VtrService::createDatabase",
         [&] { return shown(VtrService::instance()->createDatabase(w("\xFF.db")).rCode); }, "1"},
    });
}

}  // namespace
