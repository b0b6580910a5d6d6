// The run log over easylogging++ (mode 2). Each test runs in its own
// process, so the Logger singleton is made, and easylogging++ configured,
// afresh in each, inside a fresh working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LogManager.h"
#include "Logger.h"
#include "StringHelper.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using VantorSpace::LogLevel;
using VantorSpace::LogManager;
using VantorSpace::Logger;
using VantorSpace::StringHelper;

/// Makes a fresh temporary folder the current directory for its lifetime.
class InTempDir {
public:
    InTempDir() : _previous(fs::current_path()) { fs::current_path(_dir.path()); }
    ~InTempDir() { fs::current_path(_previous); }

private:
    vtrtest::TempDir _dir;
    fs::path _previous;
};

/// The lines of a log file, read in text mode as easylogging++ writes it
/// ("\r\n" line ends on Windows), without their line ends.
std::vector<std::string> readLines(const fs::path& path)
{
    std::istringstream in(vtrtest::readTextMode(path.string()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// The file of the built-in settings: log\<yyyymmdd>.log.
fs::path builtInLogFile() { return fs::path("log") / (StringHelper::currTimeStr(3) + ".log"); }

/// "[LEVEL] message" of a line in the built-in form
/// "yyyy-mm-dd hh:mm:ss,mmm[LEVEL] message"; fails the test on another form.
std::string levelAndMessage(const std::string& line)
{
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3})"))) {
        ADD_FAILURE() << "not in the built-in form: " << line;
        return line;
    }
    return m.suffix().str();
}

TEST(RunLogLogger, LoadingTheLibraryOpensReportLogInTheCurrentDirectory)
{
    EXPECT_TRUE(fs::is_regular_file("reportlog.log")) << fs::current_path();
}

TEST(RunLogLogger, BuiltInSettingsWriteTheDayFileOnly)
{
    InTempDir cwd;
    testing::internal::CaptureStdout();
    LogManager log(2);
    EXPECT_FALSE(fs::exists("DB_Log"));
    EXPECT_FALSE(fs::exists("log")) << "the Logger is made on first use";
    log.appendMsg("first");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    ASSERT_TRUE(fs::is_regular_file(builtInLogFile()));
    const std::vector<std::string> lines = readLines(builtInLogFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(levelAndMessage(lines[0]), "[INFO] [Msg]:first");
}

TEST(RunLogLogger, EntriesKeepTheirTextUpTo1023Bytes)
{
    InTempDir cwd;
    LogManager log(2);
    const std::string longText(2000, 'a');

    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> lines;  // level and message of each line it adds
    } cases[] = {
        {"appendMsg", [&] { log.appendMsg("x"); }, {"[INFO] [Msg]:x"}},
        {"format directives", [&] { log.appendMsg("%d %s %n %%"); }, {"[INFO] [Msg]:%d %s %n %%"}},
        {"long text", [&] { log.appendMsg(longText); },
         {"[INFO] " + ("[Msg]:" + longText).substr(0, 1023)}},
        {"appendError", [&] { log.appendError("p", "m"); },
         {"[ERROR] [ERROR Pos]: p  [ERROR Msg]:m"}},
        {"appendError code 0", [&] { log.appendError(0, "p", "m"); }, {}},
        {"appendError code -1", [&] { log.appendError(-1, "p%s", "m%d"); },
         {"[ERROR] [ERROR Pos]: p%s  [ERROR Msg]:m%d"}},
        {"appFunBegin", [&] { log.appFunBegin("f"); },
         {"[INFO] ", "[INFO] >> ++++++++++++++ [BEGIN]: f ++++++++++++++ "}},
        {"appFunRunPoint", [&] { log.appFunRunPoint("r"); }, {"[INFO] run>: r"}},
        // "%STAMP%": the time of the call, read just before and just after it.
        {"writeHeader", [&] { log.writeHeader(); },
         {"[INFO] --------------------------- VantorNEW Log %STAMP%-------------------------",
          "[INFO] [Process Path]  " + log.processPath}},
    };
    const auto stamped = [](std::vector<std::string> lines, const std::string& stamp) {
        for (std::string& line : lines) {
            const size_t at = line.find("%STAMP%");
            if (at != std::string::npos) {
                line.replace(at, 7, stamp);
            }
        }
        return lines;
    };
    for (const Case& c : cases) {
        const size_t before = fs::exists(builtInLogFile()) ? readLines(builtInLogFile()).size() : 0;
        const std::string stampBefore = StringHelper::currTimeStr(0);
        c.call();
        const std::string stampAfter = StringHelper::currTimeStr(0);
        const std::vector<std::string> lines =
            fs::exists(builtInLogFile()) ? readLines(builtInLogFile()) : std::vector<std::string>{};
        ASSERT_GE(lines.size(), before) << c.what;
        std::vector<std::string> added;
        for (size_t i = before; i < lines.size(); ++i) {
            added.push_back(levelAndMessage(lines[i]));
        }
        if (added != stamped(c.lines, stampBefore)) {
            EXPECT_EQ(added, stamped(c.lines, stampAfter)) << c.what;
        }
    }
    EXPECT_FALSE(fs::exists("DB_Log"));
}

TEST(RunLogLogger, VtlogConfConfiguresTheLoggerWithLibraryDefaultsForTheRest)
{
    InTempDir cwd;
    std::ofstream("Vtlog.conf") << "* GLOBAL:\n"
                                   "    FORMAT = \"%level|%msg\"\n"
                                   "    FILENAME = \"conf_logs\\run.log\"\n";
    LogManager log(2);

    testing::internal::CaptureStdout();
    log.appendMsg("hello %s");
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(readLines(fs::path("conf_logs") / "run.log"), std::vector<std::string>{"INFO|[Msg]:hello %s"});
    EXPECT_EQ(out, "INFO|[Msg]:hello %s\n") << "the library's default writes to standard output too";
    EXPECT_FALSE(fs::exists("log")) << "the built-in settings were used";
}

// easylogging++ writes the text of a date pattern into 30 bytes and reads it
// back past them when they are full, and reads before the start of a file
// name with an escaped "%%datetime" and no plain one after it. Such settings
// of Vtlog.conf fall back to defaults; the rest of the file applies. Each
// case makes a Logger of its own (each reads Vtlog.conf afresh) in a fresh
// folder, with file names no other case uses: easylogging++ shares the
// stream of a file name it already has open.
TEST(RunLogLogger, VtlogConfDatePatternsAndFileNamesEasyloggingCannotTakeFallBackToDefaults)
{
    // The library opened its default file, reportlog.log, here when it loaded.
    const fs::path loadDir = fs::current_path();
    // The entries carry a text of this run only: reportlog.log is shared.
    const std::string entry =
        "entry " + std::to_string(getpid()) + "-" +
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    // easylogging++'s date of an entry, %Y-%M-%d %H:%m:%s,%g at precision 3.
    const std::string date = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3})";

    struct Case {
        const char* what;
        std::string conf;
        std::string file;  // the one file written in the folder, a pattern; "" for reportlog.log
        std::vector<std::string> lines;  // patterns of the info entry's and the error entry's lines
    } cases[] = {
        {"fixed fields of 39 bytes in the global format",
         "* GLOBAL:\n FORMAT = \"%datetime{%Y-%M-%d %H:%m:%s %Y-%M-%d %H:%m:%s}|%level|%msg\"\n"
         " FILENAME = \"fixed.log\"\n",
         "fixed\\.log", {date + "\\|INFO\\|" + entry, date + "\\|ERROR\\|" + entry}},
        {"day and month names that could come to 36 bytes",
         "* GLOBAL:\n FORMAT = \"%datetime{%A %B %d %Y %H:%m:%s} %msg\"\n FILENAME = \"names.log\"\n",
         "names\\.log", {date + " " + entry, date + " " + entry}},
        {"30 bytes, which fill the buffer",
         "* GLOBAL:\n FORMAT = \"%datetime{%Y%M%d %H:%m:%s %Y%M%d %H.}|%msg\"\n"
         " FILENAME = \"full.log\"\n",
         "full\\.log", {date + "\\|" + entry, date + "\\|" + entry}},
        {"29 bytes at most stay as they are",
         "* GLOBAL:\n FORMAT = \"%datetime{%Y%M%d %H:%m:%s %Y%M%d %H}|%msg\"\n"
         " FILENAME = \"fits.log\"\n",
         "fits\\.log",
         {R"(\d{8} \d{2}:\d{2}:\d{2} \d{8} \d{2}\|)" + entry,
          R"(\d{8} \d{2}:\d{2}:\d{2} \d{8} \d{2}\|)" + entry}},
        {"names that fit stay as they are",
         "* GLOBAL:\n FORMAT = \"%datetime{%A %d %B %Y%H}|%msg\"\n FILENAME = \"fitnames.log\"\n",
         "fitnames\\.log",
         {R"([A-Z][a-z]{5,8} \d{2} [A-Z][a-z]{2,8} \d{6}\|)" + entry,
          R"([A-Z][a-z]{5,8} \d{2} [A-Z][a-z]{2,8} \d{6}\|)" + entry}},
        {"a level's format; the other levels keep the global one",
         "* GLOBAL:\n FORMAT = \"%level %msg\"\n FILENAME = \"level.log\"\n"
         "* ERROR:\n FORMAT = \"%level %datetime{%d.%M.%Y %H:%m:%s.%g %d.%M.%Y} %msg\"\n",
         "level\\.log", {"INFO " + entry, "ERROR " + date + " " + entry}},
        {"31 bytes in a file name: easylogging++'s date of file names",
         "* GLOBAL:\n FORMAT = \"%msg\"\n"
         " FILENAME = \"dated_%datetime{%Y%M%d_%H%m%s_%Y%M%d_%H%m%s}.log\"\n",
         R"(dated_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}\.log)", {entry, entry}},
        {"escaped %%datetime in a level's file name: the global one",
         "* GLOBAL:\n FORMAT = \"%level %msg\"\n FILENAME = \"global.log\"\n"
         "* INFO:\n FILENAME = \"info_file_%%datetime.log\"\n",
         "global\\.log", {"INFO " + entry, "ERROR " + entry}},
        {"escaped %%datetime in the global file name: the library's default",
         "* GLOBAL:\n FORMAT = \"%level %msg\"\n FILENAME = \"escaped_run_%%datetime.log\"\n",
         "", {"INFO " + entry, "ERROR " + entry}},
    };
    for (const Case& c : cases) {
        InTempDir cwd;
        std::ofstream("Vtlog.conf") << c.conf;
        testing::internal::CaptureStdout();  // the library's default writes there too
        {
            Logger logger;
            logger.log(LogLevel::Info, entry);
            logger.log(LogLevel::Error, entry);
        }
        testing::internal::GetCapturedStdout();

        std::vector<std::string> written;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(".")) {
            if (e.is_regular_file() && e.path().filename() != "Vtlog.conf") {
                written.push_back(e.path().lexically_relative(".").generic_string());
            }
        }
        std::vector<std::string> lines;
        if (c.file.empty()) {
            EXPECT_EQ(written, std::vector<std::string>{}) << c.what;
            for (const std::string& line : readLines(loadDir / "reportlog.log")) {
                if (line.find(entry) != std::string::npos) {
                    lines.push_back(line);
                }
            }
        } else {
            ASSERT_EQ(written.size(), 1u) << c.what;
            EXPECT_TRUE(std::regex_match(written[0], std::regex(c.file))) << c.what << ": " << written[0];
            lines = readLines(written[0]);
        }
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(c.lines[i]))) << c.what << ": " << lines[i];
        }
    }
}

}  // namespace
