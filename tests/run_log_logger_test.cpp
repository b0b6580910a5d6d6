// The run log over easylogging++ (mode 2). Each test runs in its own
// process, so the Logger singleton is made, and easylogging++ configured,
// afresh in each, inside a fresh working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LogManager.h"
#include "StringHelper.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using VantorSpace::LogManager;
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

std::vector<std::string> readLines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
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

}  // namespace
