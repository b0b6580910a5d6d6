// The run log's own daily file (mode 1), the silent modes and the run log
// that the facade hands out. Each test runs in its own process and in a
// fresh working folder, so the process-wide entry count starts at 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LogManager.h"
#include "StringHelper.h"
#include "TestSupport.h"
#include "VantorNew.h"

namespace {

namespace fs = std::filesystem;
using VantorSpace::LogManager;
using VantorSpace::StringHelper;

const std::uintmax_t kTwoMiB = 2097152;

/// Makes a fresh temporary folder the current directory for its lifetime.
class InTempDir {
public:
    InTempDir() : _previous(fs::current_path()) { fs::current_path(_dir.path()); }
    ~InTempDir() { fs::current_path(_previous); }

private:
    vtrtest::TempDir _dir;
    fs::path _previous;
};

/// The whole log file, read in text mode as the run log writes it: line
/// ends come back as "\n" ("\r\n" in the file on Windows).
std::string readAll(const fs::path& path) { return vtrtest::readTextMode(path.string()); }

/// The lines of a file, without their line ends.
std::vector<std::string> readLines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::istringstream in(readAll(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// Names of the regular files of a folder, sorted.
std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.is_regular_file()) {
            names.insert(e.path().filename().string());
        }
    }
    return names;
}

fs::path todaysLog() { return fs::path("DB_Log") / ("db_log" + StringHelper::currTimeStr(3) + ".log"); }

/// What every entry line of `log` starts with: date, time, "." and the
/// millisecond without leading zeros, "__", the tag and ": ".
std::string stampPattern(const LogManager& log)
{
    return R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.(0|[1-9]\d{0,2})__)" +
           std::regex_replace(log.processTag, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
           ": ";
}

/// The text of an entry line after its stamp; fails the test when the line
/// has no stamp.
std::string entryText(const LogManager& log, const std::string& line)
{
    std::smatch m;
    const std::regex stamp("^" + stampPattern(log));
    if (!std::regex_search(line, m, stamp)) {
        ADD_FAILURE() << "no stamp in line: " << line;
        return line;
    }
    return m.suffix().str();
}

TEST(RunLogFile, ConstructionCreatesFolderAndDayFileAndEntriesAreStampedLines)
{
    InTempDir cwd;
    LogManager log(1);

    EXPECT_EQ(log.logFolder, ".\\DB_Log");
    EXPECT_EQ(log.logFileName(), "db_log" + StringHelper::currTimeStr(3) + ".log");
    EXPECT_TRUE(std::regex_match(log.processTag, std::regex(R"(.*_\d+)"))) << log.processTag;
    ASSERT_TRUE(fs::is_regular_file(todaysLog()));
    EXPECT_EQ(fs::file_size(todaysLog()), 0u) << "the constructor writes nothing";

    log.appendMsg("x");
    const std::vector<std::string> lines = readLines(todaysLog());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(stampPattern(log) + R"(\[Msg\]:x)")))
        << lines[0];
    EXPECT_EQ(readAll(todaysLog()).back(), '\n');
}

TEST(RunLogFile, EachMemberWritesItsEntryTexts)
{
    InTempDir cwd;
    LogManager log(1);

    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> texts;  // of the lines it adds
    } cases[] = {
        {"appendMsg", [&] { log.appendMsg("x y"); }, {"[Msg]:x y"}},
        {"appendMsg with %", [&] { log.appendMsg("50% %d %s %n"); }, {"[Msg]:50% %d %s %n"}},
        {"appendLog", [&] { log.appendLog("raw"); }, {"raw"}},
        {"appendError", [&] { log.appendError("pos", "msg"); }, {"[ERROR Pos]: pos", "[ERROR Msg]:msg"}},
        {"appendError code 0", [&] { log.appendError(0, "pos", "msg"); }, {}},
        {"appendError code 1", [&] { log.appendError(1, "p", "m"); }, {"[ERROR Pos]: p", "[ERROR Msg]:m"}},
        {"appendError code -1", [&] { log.appendError(-1, "p", "m"); }, {"[ERROR Pos]: p", "[ERROR Msg]:m"}},
        {"appFunBegin", [&] { log.appFunBegin("f"); }, {"", ">> ++++++++++++++ [BEGIN]: f ++++++++++++++ "}},
        {"appFunEnd", [&] { log.appFunEnd("f"); }, {">> ************** [ END ]: f ************* "}},
        {"appFunRunPoint", [&] { log.appFunRunPoint("t"); }, {"run>: t"}},
    };
    for (const Case& c : cases) {
        const size_t before = readLines(todaysLog()).size();
        c.call();
        const std::vector<std::string> lines = readLines(todaysLog());
        ASSERT_GE(lines.size(), before) << c.what;
        std::vector<std::string> texts;
        for (size_t i = before; i < lines.size(); ++i) {
            texts.push_back(entryText(log, lines[i]));
        }
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

TEST(RunLogFile, HeaderIsWrittenWithoutStamp)
{
    InTempDir cwd;
    LogManager log(1);
    log.writeHeader();

    const std::vector<std::string> lines = readLines(todaysLog());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(std::regex_match(
        lines[2], std::regex(R"(-{27} VantorNEW Log \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}-{25})")))
        << lines[2];
    EXPECT_EQ(lines[3], "[Process Path]  " + log.processPath);
}

TEST(RunLogFile, FolderThatCannotBeCreatedGivesOneConsoleLineAndNoFile)
{
    InTempDir cwd;
    std::ofstream("DB_Log").close();  // a file where the folder should be

    testing::internal::CaptureStdout();
    LogManager log(1);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, " Can't create .\\DB_Log folder! 文件夹创建失败-1\n");
    EXPECT_FALSE(log.logFile.is_open());
    EXPECT_EQ(log.createFolder(), -1);
    log.appendMsg("dropped");
    EXPECT_EQ(fs::file_size("DB_Log"), 0u);
}

/// Sets the size of the day's file; the run log appends after it.
void resizeLog(std::uintmax_t size) { fs::resize_file(todaysLog(), size); }

size_t filesInLogFolder() { return filesIn("DB_Log").size(); }

TEST(RunLogFile, SizeCheckRunsAtEveryHundredthEntry)
{
    InTempDir cwd;
    LogManager log(1);

    // An oversized file is backed up only when the check runs.
    for (int i = 1; i <= 98; ++i) {
        log.appendMsg("e");
    }
    resizeLog(kTwoMiB + 1);
    log.appendMsg("99");
    EXPECT_EQ(filesInLogFolder(), 1u) << "the 99th entry checked the size";
    resizeLog(0);
    log.appendMsg("100");  // checks a small file: nothing to do
    EXPECT_EQ(filesInLogFolder(), 1u);

    for (int i = 101; i <= 198; ++i) {
        log.appendMsg("e");
    }
    resizeLog(kTwoMiB + 1);
    log.appendMsg("199");
    EXPECT_EQ(filesInLogFolder(), 1u) << "the 199th entry checked the size";
    log.appendMsg("200");
    EXPECT_EQ(filesInLogFolder(), 2u) << "the 200th entry did not check the size";
}

TEST(RunLogFile, EntriesOfAllRunLogsCountTowardsTheSizeCheck)
{
    InTempDir cwd;
    LogManager a(1);
    LogManager b(1);
    for (int i = 0; i < 50; ++i) {
        a.appendMsg("a");
    }
    for (int i = 0; i < 49; ++i) {
        b.appendMsg("b");
    }
    resizeLog(kTwoMiB + 1);
    a.appendMsg("100th");
    EXPECT_EQ(filesInLogFolder(), 2u);
}

TEST(RunLogFile, FileOfExactlyTwoMiBIsNotBackedUp)
{
    InTempDir cwd;
    LogManager log(1);
    for (int i = 1; i <= 99; ++i) {
        ASSERT_EQ(log.checkAndBakupLogFile(), 0) << i;
    }
    resizeLog(kTwoMiB);
    EXPECT_EQ(log.checkAndBakupLogFile(), 0);
    EXPECT_EQ(filesInLogFolder(), 1u);
    EXPECT_EQ(fs::file_size(todaysLog()), kTwoMiB);
}

TEST(RunLogFile, FileAboveTwoMiBIsBackedUpAndRestartedWithMarker)
{
    InTempDir cwd;
    LogManager log(1);
    for (int i = 1; i <= 99; ++i) {
        log.appendMsg("e");
    }
    resizeLog(kTwoMiB + 1);
    log.appendMsg("trigger");

    const std::string day = StringHelper::currTimeStr(3);
    fs::path backup;
    for (const std::string& name : filesIn("DB_Log")) {
        if (name != todaysLog().filename().string()) {
            backup = fs::path("DB_Log") / name;
        }
    }
    ASSERT_FALSE(backup.empty()) << "no backup";
    EXPECT_TRUE(std::regex_match(backup.filename().string(),
                                 std::regex("db_log" + day + R"(_\d+\.log)")))
        << backup;
    EXPECT_EQ(fs::file_size(backup), kTwoMiB + 1);

    const std::vector<std::string> lines = readLines(todaysLog());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(entryText(log, lines[0]), std::string(36, '[') + "backuped" + std::string(44, ']'));
    EXPECT_EQ(entryText(log, lines[1]), "[Msg]:trigger");
}

/// Fills the log folder (which already holds the day's file) with the
/// clean-up cases and fillers dated today up to `total` files, plus one
/// sub-folder; returns the names that the clean-up must delete.
std::set<std::string> fillLogFolder(size_t total)
{
    const std::string today = StringHelper::dateTo(0);
    struct Case {
        std::string name;
        bool deleted;
    } cases[] = {
        {"db_log" + StringHelper::dateTo(-3) + ".log", true},
        {"db_log" + StringHelper::dateTo(-3) + "_3745.log", true},
        {"db_log19991231.log", true},
        {"readme_for_host.txt", true},  // no date at 6 to 13
        {"db_log2024.log", true},       // "2024.log" reads as 2024
        {"db_log" + StringHelper::dateTo(-2) + ".log", false},
        {"db_log" + StringHelper::dateTo(-2) + "_5959999.log", false},
        {"db_log" + StringHelper::dateTo(-1) + ".log", false},
        {"x.txt", false},       // too short to hold a date
        {"db_log2024", false},  // too short to hold a date
    };
    std::set<std::string> deleted;
    for (const Case& c : cases) {
        std::ofstream(fs::path("DB_Log") / c.name) << "old";
        if (c.deleted) {
            deleted.insert(c.name);
        }
    }
    for (int i = 0; filesInLogFolder() < total; ++i) {
        std::ofstream(fs::path("DB_Log") / ("db_log" + today + "_" + std::to_string(i) + ".log"));
    }
    fs::create_directory(fs::path("DB_Log") / "sub");
    return deleted;
}

TEST(RunLogFile, CleanUpLeavesThirtyFilesAlone)
{
    InTempDir cwd;
    LogManager log(1);
    fillLogFolder(30);
    const std::set<std::string> before = filesIn("DB_Log");
    ASSERT_EQ(before.size(), 30u);

    EXPECT_EQ(log.cleanLogFolder(), 0);
    EXPECT_EQ(filesIn("DB_Log"), before);
}

TEST(RunLogFile, CleanUpOfThirtyOneFilesDeletesOldAndUndatedOnesInTheFolderOnly)
{
    InTempDir cwd;
    LogManager log(1);
    const std::set<std::string> deleted = fillLogFolder(31);
    const std::set<std::string> before = filesIn("DB_Log");
    ASSERT_EQ(before.size(), 31u);
    // Files of the same names outside the log folder are none of its business.
    for (const std::string& name : deleted) {
        std::ofstream(name) << "keep";
    }

    EXPECT_EQ(log.cleanLogFolder(), 0);

    std::set<std::string> expected;
    for (const std::string& name : before) {
        if (deleted.count(name) == 0) {
            expected.insert(name);
        }
    }
    EXPECT_EQ(filesIn("DB_Log"), expected);
    EXPECT_EQ(filesIn("."), deleted);
    EXPECT_TRUE(fs::is_directory(fs::path("DB_Log") / "sub"));
    log.appendMsg("still writing");
    EXPECT_EQ(readLines(todaysLog()).size(), 1u);
}

TEST(RunLogFile, OtherModesWriteNothing)
{
    for (int mode : {0, 3, -1}) {
        InTempDir cwd;
        testing::internal::CaptureStdout();
        {
            LogManager log(mode);
            EXPECT_EQ(log.logMode, mode);
            EXPECT_EQ(log.writeEnabled, 1);
            EXPECT_EQ(log.createFolder(), 0);
            EXPECT_EQ(log.openLogFile(), 0);
            log.appendLog("a");
            log.appendMsg("b");
            log.appendError("p", "m");
            log.appendError(1, "p", "m");
            log.appFunBegin("f");
            log.appFunEnd("f");
            log.appFunRunPoint("r");
            log.writeHeader();
            EXPECT_EQ(log.cleanLogFolder(), 0);
            EXPECT_FALSE(log.logFile.is_open());
            EXPECT_EQ(log.closeLogFile(), 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "mode " << mode;
        EXPECT_TRUE(fs::is_empty(".")) << "mode " << mode;
    }
}

TEST(RunLogFacade, HandsOutASilentRunLogUntilTheHostInstallsOne)
{
    using VantorSpace::VantorNew;
    InTempDir cwd;

    LogManager* fallback = VantorNew::LOGGER();
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback->logMode, 1);
    EXPECT_NE(fallback->logMode, 2);
    fallback->appendMsg("nowhere");
    fallback->appendError("p", "m");

    LogManager mine(1);
    VantorNew::setLOGGER(&mine);
    EXPECT_EQ(VantorNew::LOGGER(), &mine);
    VantorNew::LOGGER()->appendMsg("here");
    VantorNew::setLOGGER(nullptr);
    EXPECT_EQ(VantorNew::LOGGER(), fallback);

    const std::vector<std::string> lines = readLines(todaysLog());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(entryText(mine, lines[0]), "[Msg]:here");
    EXPECT_EQ(filesIn("."), std::set<std::string>{});
}

}  // namespace
