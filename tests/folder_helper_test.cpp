// FolderHelper: folder tests, creation, listings, deletion and copies of
// trees (links inside them kept as links), folder-path texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FolderHelper.h"
#include "TestSupport.h"

using namespace VantorSpace;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using vtrtest::winPath;
using vtrtest::writeText;
using vtrtest::readText;

// Narrow literals of this file are GBK at run time; u8 literals are UTF-8.

bool exists(const std::string& nativePath)
{
    struct stat st {};
    return lstat(nativePath.c_str(), &st) == 0;
}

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
        ASSERT_EQ(mkdir(n("tree").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(n("tree/sub").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(n("tree/sub/deep").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(n(u8"tree/数据").c_str(), 0700), 0);
        writeText(n("tree/a.txt"), "A");
        writeText(n("tree/b.txt"), "BB");
        writeText(n("tree/sub/c.txt"), "CCC");
        writeText(n(u8"tree/数据/d.txt"), "DDDD");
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
    EXPECT_TRUE(exists(dir.file("one")));
    EXPECT_EQ(FolderHelper::createDirFolder(base + "\\one\\"), 1);
    EXPECT_EQ(FolderHelper::createDirFolder(base + "\\no\\parent"), -1);
    EXPECT_FALSE(exists(dir.file("no")));

    EXPECT_TRUE(FolderHelper::createDirs(base + "\\x\\y\\z\\"));
    EXPECT_TRUE(exists(dir.file("x/y/z")));
    EXPECT_TRUE(FolderHelper::createDirs(base + "\\x\\y"));
    EXPECT_TRUE(FolderHelper::createDirs(base + "\\中文\\目录"));
    EXPECT_TRUE(exists(dir.file(u8"中文/目录")));
    EXPECT_FALSE(FolderHelper::createDirs(base + "\\file\\sub"));  // through a file
    EXPECT_FALSE(FolderHelper::createDirs(""));
}

TEST_F(TreeTest, ListingsOfFilesAndFolders)
{
    ASSERT_EQ(symlink(n("tree/sub").c_str(), n("tree/dirlink").c_str()), 0);
    ASSERT_EQ(symlink(n("tree/a.txt").c_str(), n("tree/filelink").c_str()), 0);

    const std::vector<std::string> files = {"a.txt", "b.txt", "filelink"};
    const std::vector<std::string> folders = {"dirlink", "sub", "数据"};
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
}

TEST_F(TreeTest, SubFolderPathsDepthFirstWithoutEnteringLinks)
{
    // A link back up would otherwise be walked without end.
    ASSERT_EQ(symlink("..", n("tree/sub/up").c_str()), 0);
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
    ASSERT_EQ(expected.size(), 4u);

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
}

TEST_F(TreeTest, DelDirDeletesTheTreeAndSaysSo)
{
    ASSERT_EQ(mkdir(n("tree/readonly").c_str(), 0500), 0);
    ASSERT_EQ(mkdir(n("tree/.hidden").c_str(), 0700), 0);
    std::string folder = w("tree");
    const std::string given = folder;
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(folder), 0);
    const std::vector<std::string> lines = linesOf(GetCapturedStdout());
    EXPECT_EQ(folder, given);
    EXPECT_FALSE(exists(n("tree")));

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
    ASSERT_EQ(mkdir(dir.file("f").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("f/e").c_str(), 0700), 0);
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
    ASSERT_EQ(mkdir(n("outside").c_str(), 0700), 0);
    writeText(n("outside/keep.txt"), "keep");
    ASSERT_EQ(symlink(n("outside").c_str(), n("tree/dirlink").c_str()), 0);
    ASSERT_EQ(symlink(n("outside/keep.txt").c_str(), n("tree/sub/filelink").c_str()), 0);
    ASSERT_EQ(symlink(n("tree").c_str(), n("tree/sub/loop").c_str()), 0);
    ASSERT_EQ(symlink(n("gone").c_str(), n("tree/dangling").c_str()), 0);

    std::string folder = w("tree");
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(folder), 0);
    const std::string out = GetCapturedStdout();
    EXPECT_FALSE(exists(n("tree")));
    EXPECT_EQ(readText(n("outside/keep.txt")), "keep");
    EXPECT_NE(out.find("删除目录: " + folder + "\\dirlink\\\n"), std::string::npos) << out;
    EXPECT_NE(out.find("删除文件: " + folder + "\\sub\\\\filelink\n"), std::string::npos) << out;
}

TEST_F(TreeTest, DelDirCountsWhatStays)
{
    // A file name that the ANSI code page cannot spell cannot be named, so
    // neither it nor its folders go.
    const std::string unspellable = n(u8"tree/sub/한.txt");
    writeText(unspellable, "k");
    std::string folder = w("tree");
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(folder), -3);
    GetCapturedStdout();
    EXPECT_TRUE(exists(unspellable));
    EXPECT_FALSE(exists(n("tree/a.txt")));
    EXPECT_FALSE(exists(n("tree/sub/deep")));
}

TEST_F(TreeTest, CopyDirCopiesTheTreeWithFileDates)
{
    const time_t when = 1700000000;  // an even second
    timespec ts[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, n("tree/sub/c.txt").c_str(), ts, 0), 0);

    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("copy")), 0);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(readText(n("copy/a.txt")), "A");
    EXPECT_EQ(readText(n("copy/b.txt")), "BB");
    EXPECT_EQ(readText(n("copy/sub/c.txt")), "CCC");
    EXPECT_EQ(readText(n(u8"copy/数据/d.txt")), "DDDD");
    EXPECT_TRUE(exists(n("copy/sub/deep")));
    struct stat st {};
    ASSERT_EQ(stat(n("copy/sub/c.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, when);

    // Into an existing copy: the files are written again.
    writeText(n("tree/a.txt"), "A2");
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("copy")), 0);
    EXPECT_EQ(readText(n("copy/a.txt")), "A2");
}

TEST_F(TreeTest, CopyDirRefusesATargetInsideTheSource)
{
    ASSERT_EQ(symlink(n("tree/sub").c_str(), n("sublink").c_str()), 0);
    ASSERT_EQ(symlink(n("tree").c_str(), n("treelink").c_str()), 0);
    struct Case {
        const char* label;
        std::string source;
        std::string target;
    } cases[] = {
        {"the source itself", w("tree"), w("tree")},
        {"with a trailing separator", w("tree"), w("tree") + "\\"},
        {"a new sub-folder", w("tree"), w("tree") + "\\inner"},
        {"deeper", w("tree"), w("tree") + "\\sub\\inner"},
        {"spelt with ..", w("tree") + "\\sub", w("tree") + "\\x\\..\\sub\\inner"},
        {"through a link to a sub-folder", w("tree"), w("sublink") + "\\inner"},
        {"source through a link", w("treelink"), w("tree") + "\\inner"},
        {"empty target", w("tree"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderHelper::copyDir(c.source, c.target), 11) << c.label;
    }
    EXPECT_FALSE(exists(n("tree/inner")));
    EXPECT_FALSE(exists(n("tree/sub/inner")));
    EXPECT_FALSE(exists(n("tree/x")));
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
    EXPECT_TRUE(exists(n("t1")));
    EXPECT_EQ(FolderHelper::copyDir("", w("t0")), 3);
    EXPECT_FALSE(exists(n("t0")));

    // A file that cannot be written (a folder stands in its place): 1.
    ASSERT_EQ(mkdir(n("t2").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(n("t2/a.txt").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(n("t2/b.txt").c_str(), 0700), 0);
    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("t2")), 1);
    EXPECT_EQ(GetCapturedStdout(), "Error 2: Fail to create the new file.\n");

    // A sub-folder whose copy fails (a file stands in its place): 2.
    ASSERT_EQ(mkdir(n("t3").c_str(), 0700), 0);
    writeText(n("t3/sub"), "file");
    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir(w("tree"), w("t3")), 2);
    GetCapturedStdout();
    EXPECT_EQ(readText(n("t3/sub")), "file");
}

TEST_F(TreeTest, CopyDirKeepsLinksAsLinks)
{
    ASSERT_EQ(mkdir(n("outside").c_str(), 0700), 0);
    writeText(n("outside/big.txt"), "outside");
    ASSERT_EQ(symlink(n("outside").c_str(), n("tree/dirlink").c_str()), 0);
    ASSERT_EQ(symlink("../a.txt", n("tree/sub/rel").c_str()), 0);
    ASSERT_EQ(symlink(n("tree").c_str(), n("tree/sub/loop").c_str()), 0);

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
