// FolderHelper: folder tests, creation, listings, deletion and copies of
// trees (links inside them kept as links), folder-path texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "FolderHelper.h"
#include "TestSupport.h"
#include "VtrNativeFiles.h"

using namespace VantorSpace;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using vtrtest::winPath;
using vtrtest::writeText;
using vtrtest::readText;
using vtrtest::pathExists;

namespace fs = std::filesystem;

// Narrow literals of this file are GBK at run time; u8 literals are UTF-8.
// VTR_NATIVE (TestSupport.h) gives a native name of such text.

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// A fixture folder "tree" in a temporary folder:
///   tree\a.txt, tree\b.txt, tree\sub\c.txt, tree\sub\deep\, tree\数据\d.txt
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vtrtest::makeDir(n("tree")));
        ASSERT_TRUE(vtrtest::makeDir(n("tree/sub")));
        ASSERT_TRUE(vtrtest::makeDir(n("tree/sub/deep")));
        ASSERT_TRUE(vtrtest::makeDir(n(VTR_NATIVE("tree/数据"))));
        writeText(n("tree/a.txt"), "A");
        writeText(n("tree/b.txt"), "BB");
        writeText(n("tree/sub/c.txt"), "CCC");
        writeText(n(VTR_NATIVE("tree/数据/d.txt")), "DDDD");
    }

    std::string n(const std::string& rel) const { return dir.file(rel); }  ///< native
    std::string w(const std::string& rel) const { return winPath(dir.file(rel)); }  ///< Windows, GBK

    vtrtest::TempDir dir;
};

TEST(FolderTests, ExistenceOfFolders)
{
    vtrtest::TempDir dir;
    writeText(dir.file("f.txt"), "x");
    const std::string folder = winPath(dir.path());
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {"C:", false},
        {"   ", false},
        {"", false},
        {"C:\\", true},
        {folder, true},
        {folder + "\\", true},
        {folder + "\\missing", false},
        {winPath(dir.file("f.txt")), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderHelper::FolderExists(c.path), c.exists) << "\"" << c.path << "\"";
    }
}

TEST(FolderCreation, OneLevelOrTheWholeChain)
{
    vtrtest::TempDir dir;
    writeText(dir.file("file"), "x");
    const std::string base = winPath(dir.path());

    EXPECT_EQ(FolderHelper::createDirFolder(base), 1);
    EXPECT_EQ(FolderHelper::createDirFolder(base + "\\one"), 0);
    EXPECT_TRUE(pathExists(dir.file("one")));
    EXPECT_EQ(FolderHelper::createDirFolder(base + "\\one\\"), 1);
    EXPECT_EQ(FolderHelper::createDirFolder(base + "\\no\\parent"), -1);
    EXPECT_FALSE(pathExists(dir.file("no")));

    EXPECT_TRUE(FolderHelper::createDirs(base + "\\x\\y\\z\\"));
    EXPECT_TRUE(pathExists(dir.file("x/y/z")));
    EXPECT_TRUE(FolderHelper::createDirs(base + "\\x\\y"));
    EXPECT_TRUE(FolderHelper::createDirs(base + "\\中文\\目录"));
    EXPECT_TRUE(pathExists(dir.file(VTR_NATIVE("中文/目录"))));
    EXPECT_FALSE(FolderHelper::createDirs(base + "\\file\\sub"));  // through a file
    EXPECT_FALSE(FolderHelper::createDirs(""));
}

// A Chinese name reaches the file system as one name of those characters,
// not as one character per byte of its GBK text.
TEST(FolderCreation, NestedChineseNamesAreTheNamesWritten)
{
    vtrtest::TempDir dir;
    const std::string base = winPath(dir.path());
    const std::string deepest = base + "\\数据库\\模型\\表";
    EXPECT_FALSE(FolderHelper::FolderExists(deepest));
    EXPECT_TRUE(FolderHelper::createDirs(deepest + "\\"));
    EXPECT_TRUE(FolderHelper::FolderExists(base + "\\数据库"));
    EXPECT_TRUE(FolderHelper::FolderExists(base + "\\数据库\\模型\\"));
    EXPECT_TRUE(FolderHelper::FolderExists(deepest));
    EXPECT_TRUE(FolderHelper::createDirs(deepest));  // there already
    EXPECT_TRUE(FolderHelper::createDirs(base + "\\数据库\\视图"));

    // Looked up by the UTF-16 (Windows) or UTF-8 names of the characters.
#ifdef _WIN32
    const std::wstring root(dir.path().begin(), dir.path().end());  // ASCII
    for (const wchar_t* rel : {L"\\数据库", L"\\数据库\\模型\\表", L"\\数据库\\视图"}) {
        const DWORD attributes = GetFileAttributesW((root + rel).c_str());
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << fs::path(rel).u8string();
        EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << fs::path(rel).u8string();
    }
#else
    for (const char* rel : {u8"/数据库", u8"/数据库/模型/表", u8"/数据库/视图"}) {
        struct stat st {};
        EXPECT_EQ(stat((dir.path() + rel).c_str(), &st), 0) << rel;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << rel;
    }
#endif
    std::vector<std::string> top;
    for (const fs::directory_entry& e : fs::directory_iterator(vtrwin::fsPath(dir.path()))) {
        top.push_back(e.path().filename().u8string());
    }
    EXPECT_EQ(top, std::vector<std::string>{u8"数据库"});
}

TEST_F(TreeTest, ListingsOfFilesAndFolders)
{
#ifdef _WIN32
    // No links here (see the end): the plain entries only.
    const std::vector<std::string> files = {"a.txt", "b.txt"};
    const std::vector<std::string> folders = {"sub", "数据"};
#else
    ASSERT_TRUE(vtrtest::makeLink(n("tree/sub"), n("tree/dirlink")));
    ASSERT_TRUE(vtrtest::makeLink(n("tree/a.txt"), n("tree/filelink")));
    const std::vector<std::string> files = {"a.txt", "b.txt", "filelink"};
    const std::vector<std::string> folders = {"dirlink", "sub", "数据"};
#endif
    EXPECT_EQ(sorted(FolderHelper::FilesInFolder(w("tree"))), files);
    EXPECT_EQ(sorted(FolderHelper::FilesInFolder(w("tree") + "\\")), files);
    EXPECT_EQ(sorted(FolderHelper::SubFolderNames(w("tree"))), folders);
    EXPECT_EQ(sorted(FolderHelper::SubFolderNames(w("tree") + "\\")), folders);

    const std::string nothing[] = {w("missing"), "C:", "  ", w("tree/a.txt")};
    for (const std::string& path : nothing) {
        EXPECT_TRUE(FolderHelper::FilesInFolder(path).empty()) << path;
    }
    EXPECT_TRUE(FolderHelper::SubFolderNames(w("missing")).empty());
    EXPECT_TRUE(FolderHelper::SubFolderNames("").empty());
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links: links in the listings not tried";
#endif
}

TEST_F(TreeTest, SubFolderPathsDepthFirstWithoutEnteringLinks)
{
#ifndef _WIN32
    // A link back up would otherwise be walked without end.
    ASSERT_TRUE(vtrtest::makeLink("..", n("tree/sub/up")));
    const size_t folders = 4;
#else
    const size_t folders = 3;  // no link here (see the end)
#endif
    const std::string tree = w("tree");

    // Each folder comes before what it holds, in the order of its listing.
    std::vector<std::string> expected;
    for (const std::string& name : FolderHelper::SubFolderNames(tree)) {
        expected.push_back(tree + "\\" + name);
        if (name == "sub") {
            for (const std::string& inner : FolderHelper::SubFolderNames(tree + "\\sub")) {
                expected.push_back(tree + "\\sub\\" + inner);
            }
        }
    }
    ASSERT_EQ(expected.size(), folders);

    std::vector<std::string> paths = {"kept"};
    FolderHelper::SubFolderPathsR(tree, paths);
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), "kept");
    paths.erase(paths.begin());
    EXPECT_EQ(paths, expected);

    std::vector<std::string> doubled;
    FolderHelper::SubFolderPathsR(tree + "\\", doubled);
    ASSERT_EQ(doubled.size(), expected.size());
    EXPECT_EQ(doubled[0], tree + "\\\\" + expected[0].substr(tree.size() + 1));
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links: a link back up not walked";
#endif
}

TEST_F(TreeTest, DelDirDeletesTheTreeAndSaysSo)
{
    ASSERT_TRUE(vtrtest::makeDir(n("tree/readonly")));
    std::error_code ec;
    fs::permissions(vtrwin::fsPath(n("tree/readonly")), fs::perms::owner_read | fs::perms::owner_exec,
                    ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_TRUE(vtrtest::makeDir(n("tree/.hidden")));
    std::string folder = w("tree");
    const std::string given = folder;
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(folder), 0);
    const std::vector<std::string> lines = linesOf(GetCapturedStdout());
    EXPECT_EQ(folder, given);
    EXPECT_FALSE(pathExists(n("tree")));

    const std::string root = folder + "\\";
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_TRUE(has("删除文件: " + root + "\\a.txt"));  // folder and name part by two "\"
    EXPECT_TRUE(has("删除文件: " + root + "\\b.txt"));
    EXPECT_TRUE(has("删除文件: " + root + "sub\\\\c.txt"));
    EXPECT_TRUE(has("删除文件: " + root + "数据\\\\d.txt"));
    EXPECT_TRUE(has("删除目录: " + root + "readonly\\"));
    EXPECT_TRUE(has("删除目录: " + root + ".hidden\\"));
    ASSERT_TRUE(has("删除目录: " + root + "sub\\deep\\"));
    EXPECT_LT(at("删除目录: " + root + "sub\\deep\\"), at("删除目录: " + root + "sub\\"));
    EXPECT_EQ(lines.back(), "删除目录: " + root);
    EXPECT_EQ(lines.size(), 10u);
}

TEST(FolderDelete, TwoFilesAndAnEmptySubFolder)
{
    vtrtest::TempDir dir;
    ASSERT_TRUE(vtrtest::makeDir(dir.file("f")));
    ASSERT_TRUE(vtrtest::makeDir(dir.file("f/e")));
    writeText(dir.file("f/1"), "1");
    writeText(dir.file("f/2"), "2");
    std::string folder = winPath(dir.file("f")) + "/";  // normalised to one "\"
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(folder), 0);
    const std::vector<std::string> lines = linesOf(GetCapturedStdout());
    const std::string root = winPath(dir.file("f")) + "\\";
    const std::vector<std::string> expected = {
        "删除文件: " + root + "\\1", "删除文件: " + root + "\\2", "删除目录: " + root + "e\\",
        "删除目录: " + root};
    EXPECT_EQ(sorted(lines), sorted(expected));
    EXPECT_EQ(lines.back(), expected.back());
}

TEST(FolderDelete, NothingToListIsOneFailure)
{
    vtrtest::TempDir dir;
    writeText(dir.file("file"), "x");
    struct Case {
        std::string folder;
        std::string line;
    } cases[] = {
        {winPath(dir.file("missing")), winPath(dir.file("missing")) + "\\"},
        {"", "\\"},  // names no folder: the root is never listed
        {"   ", "   \\"},
    };
    for (const Case& c : cases) {
        std::string folder = c.folder;
        CaptureStdout();
        EXPECT_EQ(FolderHelper::DelDir(folder), 1) << "\"" << c.folder << "\"";
        EXPECT_EQ(GetCapturedStdout(),
                  c.line + "read first file fail! Maybe this file doesn't exist!\n");
    }
    EXPECT_EQ(readText(dir.file("file")), "x");
}

TEST_F(TreeTest, DelDirRemovesLinksNotWhatTheyLeadTo)
{
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links";
#else
    ASSERT_TRUE(vtrtest::makeDir(n("outside")));
    writeText(n("outside/keep.txt"), "keep");
    ASSERT_TRUE(vtrtest::makeLink(n("outside"), n("tree/dirlink")));
    ASSERT_TRUE(vtrtest::makeLink(n("outside/keep.txt"), n("tree/sub/filelink")));
    ASSERT_TRUE(vtrtest::makeLink(n("tree"), n("tree/sub/loop")));
    ASSERT_TRUE(vtrtest::makeLink(n("gone"), n("tree/dangling")));

    std::string folder = w("tree");
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(folder), 0);
    const std::string out = GetCapturedStdout();
    EXPECT_FALSE(pathExists(n("tree")));
    EXPECT_EQ(readText(n("outside/keep.txt")), "keep");
    EXPECT_NE(out.find("删除目录: " + folder + "\\dirlink\\\n"), std::string::npos) << out;
    EXPECT_NE(out.find("删除文件: " + folder + "\\sub\\\\filelink\n"), std::string::npos) << out;
#endif
}

TEST_F(TreeTest, DelDirCountsWhatStays)
{
    // A file name that the ANSI code page cannot spell cannot be named, so
    // neither it nor its folders go.
    const fs::path unspellable = vtrwin::fsPath(n("tree/sub")) / fs::u8path(u8"한.txt");
    std::ofstream(unspellable, std::ios::binary) << "k";
    ASSERT_TRUE(fs::exists(unspellable));
    std::string folder = w("tree");
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(folder), -3);
    GetCapturedStdout();
    EXPECT_TRUE(fs::exists(unspellable));
    EXPECT_FALSE(pathExists(n("tree/a.txt")));
    EXPECT_FALSE(pathExists(n("tree/sub/deep")));
}

TEST_F(TreeTest, CopyDirCopiesTheTreeWithFileDates)
{
    const time_t when = 1700000000;  // an even second
    ASSERT_TRUE(vtrtest::setFileTimes(n("tree/sub/c.txt"), when, when));

    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("copy")), 0);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(readText(n("copy/a.txt")), "A");
    EXPECT_EQ(readText(n("copy/b.txt")), "BB");
    EXPECT_EQ(readText(n("copy/sub/c.txt")), "CCC");
    EXPECT_EQ(readText(n(VTR_NATIVE("copy/数据/d.txt"))), "DDDD");
    EXPECT_TRUE(pathExists(n("copy/sub/deep")));
    const vtrtest::FileTimes times = vtrtest::fileTimes(n("copy/sub/c.txt"));
    ASSERT_TRUE(times.known);
    EXPECT_EQ(times.written, when);

    // Into an existing copy: the files are written again.
    writeText(n("tree/a.txt"), "A2");
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("copy")), 0);
    EXPECT_EQ(readText(n("copy/a.txt")), "A2");
}

TEST_F(TreeTest, CopyDirRefusesATargetInsideTheSource)
{
    struct Case {
        const char* label;
        std::string source;
        std::string target;
    };
    std::vector<Case> cases = {
        {"the source itself", w("tree"), w("tree")},
        {"with a trailing separator", w("tree"), w("tree") + "\\"},
        {"a new sub-folder", w("tree"), w("tree") + "\\inner"},
        {"deeper", w("tree"), w("tree") + "\\sub\\inner"},
        {"spelt with ..", w("tree") + "\\sub", w("tree") + "\\x\\..\\sub\\inner"},
        {"empty target", w("tree"), ""},
    };
#ifdef _WIN32
    cases.push_back({"spelt in other case", w("tree"), w("TREE") + "\\SUB\\inner"});
#else
    ASSERT_TRUE(vtrtest::makeLink(n("tree/sub"), n("sublink")));
    ASSERT_TRUE(vtrtest::makeLink(n("tree"), n("treelink")));
    cases.push_back({"through a link to a sub-folder", w("tree"), w("sublink") + "\\inner"});
    cases.push_back({"source through a link", w("treelink"), w("tree") + "\\inner"});
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(FolderHelper::copyDir(c.source, c.target), 11) << c.label;
    }
    EXPECT_FALSE(pathExists(n("tree/inner")));
    EXPECT_FALSE(pathExists(n("tree/sub/inner")));
    EXPECT_FALSE(pathExists(n("tree/x")));
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links: targets through links not tried";
#endif
}

TEST_F(TreeTest, CopyDirToANameThatMerelyContainsTheSource)
{
    // "tree2" holds the text "tree" but lies beside it, not inside it.
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("tree2")), 0);
    EXPECT_EQ(readText(n("tree2/sub/c.txt")), "CCC");
}

TEST_F(TreeTest, CopyDirFailures)
{
    // From a missing source: the target folder is still made.
    EXPECT_EQ(FolderHelper::copyDir(w("missing"), w("t1")), 3);
    EXPECT_TRUE(pathExists(n("t1")));
    EXPECT_EQ(FolderHelper::copyDir("", w("t0")), 3);
    EXPECT_FALSE(pathExists(n("t0")));

    // A file that cannot be written (a folder stands in its place): 1.
    ASSERT_TRUE(vtrtest::makeDir(n("t2")));
    ASSERT_TRUE(vtrtest::makeDir(n("t2/a.txt")));
    ASSERT_TRUE(vtrtest::makeDir(n("t2/b.txt")));
    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("t2")), 1);
    EXPECT_EQ(GetCapturedStdout(), "Error 2: Fail to create the new file.\n");

    // A sub-folder whose copy fails (a file stands in its place): 2.
    ASSERT_TRUE(vtrtest::makeDir(n("t3")));
    writeText(n("t3/sub"), "file");
    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("t3")), 2);
    GetCapturedStdout();
    EXPECT_EQ(readText(n("t3/sub")), "file");
}

TEST_F(TreeTest, CopyDirKeepsLinksAsLinks)
{
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no usable symbolic links";
#else
    ASSERT_TRUE(vtrtest::makeDir(n("outside")));
    writeText(n("outside/big.txt"), "outside");
    ASSERT_TRUE(vtrtest::makeLink(n("outside"), n("tree/dirlink")));
    ASSERT_TRUE(vtrtest::makeLink("../a.txt", n("tree/sub/rel")));
    ASSERT_TRUE(vtrtest::makeLink(n("tree"), n("tree/sub/loop")));

    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("copy")), 0);
    char target[4096] = {0};
    ASSERT_GT(readlink(n("copy/dirlink").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), n("outside"));
    std::fill(std::begin(target), std::end(target), '\0');
    ASSERT_GT(readlink(n("copy/sub/rel").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), "../a.txt");
    EXPECT_EQ(readText(n("copy/sub/rel")), "A");  // leads to the copy's own file
    struct stat st {};
    ASSERT_EQ(lstat(n("copy/sub/loop").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // Again over the copy: the links there are replaced, not followed.
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("copy")), 0);
    EXPECT_EQ(readText(n("outside/big.txt")), "outside");
#endif
}

TEST(FolderPaths, NormaliseAndTakeApart)
{
    struct Normal {
        std::string in;
        std::string out;
    } normal[] = {
        {"C:/data//x", "C:\\data\\x\\"},
        {"", "\\"},
        {"C:\\data\\", "C:\\data\\"},
        {"C:\\\\\\data", "C:\\data\\"},
        {"\\\\server\\share", "\\server\\share\\"},
        {"rel/dir", "rel\\dir\\"},
    };
    for (const Normal& c : normal) {
        std::string path = c.in;
        FolderHelper::folderPathStrNormalize(path);
        EXPECT_EQ(path, c.out) << "\"" << c.in << "\"";
    }

    struct Part {
        std::string in;
        std::string out;
    } parts[] = {
        {"C:\\data\\a.txt", "C:\\data\\"},
        {"C:/data/a.txt", "C:\\data\\"},
        {"a.txt", ""},
        {"C:\\a.txt", "C:\\"},
        {"C:\\数据\\表.txt", "C:\\数据\\"},
        {"C:\\data\\", "C:\\data\\"},  // no name part: the folder as it is
        {"", ""},
    };
    for (const Part& c : parts) {
        EXPECT_EQ(FolderHelper::folderPathFromFileFullPathStr(c.in), c.out)
            << "\"" << c.in << "\"";
    }
}

TEST_F(TreeTest, FolderOfAnExistingPath)
{
    struct Case {
        std::string path;
        std::string folder;
        std::string line;
    } cases[] = {
        {w("tree"), w("tree"), "it's a directory\n"},
        {w("tree") + "\\sub\\c.txt", w("tree") + "\\sub\\", "it's a file\n"},
        {w("tree") + "\\missing.txt", "", "error, doesn't exist\n"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        EXPECT_EQ(FolderHelper::folderPathFromFullPath(c.path), c.folder) << c.path;
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.path;
    }
}

}  // namespace
