// Database files under stress: a creation killed at any moment, a file held
// locked by another connection, files that are no platform database, and
// like patterns built to be slow.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DataManager.h"
#include "ServiceUtil.h"
#include "TestSupport.h"
#include "VantorNew.h"
#include "VtrConnection.h"
#include "VtrNativeFiles.h"
#include "VtrSession.h"

using namespace VantorSpace;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Every name in a folder but "." and "..", sorted.
std::set<std::string> listing(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(vtrwin::fsPath(folder), ec)) {
        names.insert(vtrwin::fromFsPath(entry.path().filename()));
    }
    return names;
}

std::string joined(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : " ") + n;
    }
    return out;
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(vtrwin::fsPath(path), ec);
}

void removeDatabase(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::remove((path + suffix).c_str());
    }
}

// --- creation killed at random moments --------------------------------------

/// A way to create a database at a path, with its check that a database
/// found there is complete.
struct Creator {
    const char* name;
    const char* folder;  ///< of its own in the working folder
    std::function<ResultMsg(const std::string&)> create;
    /// "" when the database at the path is complete, else what is wrong.
    std::function<std::string(const std::string&)> complete;
};

/// The creators of both kinds of database: a configuration database and
/// an instance database of the model version that KilledCreationTest stores.
std::vector<Creator> creators()
{
    auto catalogComplete = [](const std::string& path) {
        ResultMsg rm = VtrService::instance()->checkCatalog(path);
        if (rm.rCode != RUN_SUCCESS) {
            return rm.rMsg;
        }
        VtrSession* s = nullptr;
        rm = VtrService::instance()->createSession(path, s);
        delete s;
        return rm.rCode == RUN_SUCCESS ? std::string() : rm.rMsg;
    };
    Creator config{"configuration database", "config",
                   [](const std::string& path) { return VantorNew::createVtrConfigDB(path); },
                   catalogComplete};
    Creator instance{
        "instance database", "instance",
        [](const std::string& path) {
            IEntityModel m;
            m.name = "m";
            m.version = 1;
            m.projectUID = "UID-K";
            m.filePath = path;
            VtrSession* s = nullptr;
            ResultMsg rm =
                VantorNew::getCurrVtrConfigIDM()->createEntityModelInstance_Create(m, s, 1);
            delete s;
            return rm;
        },
        [catalogComplete](const std::string& path) {
            std::string problem = catalogComplete(path);
            if (!problem.empty()) {
                return problem;
            }
            if (vtrtest::querySql(path, "SELECT Name || ':' || Version FROM "
                                        "T_P_InstanceIdentity") != "m:1") {
                return std::string("no identity");
            }
            if (vtrtest::querySql(path, "SELECT group_concat(name) FROM (SELECT name FROM "
                                        "pragma_table_info('Person_1') ORDER BY cid)") !=
                "id,SName_1,NAge_1") {
                return std::string("no table Person_1");
            }
            return std::string();
        }};
    return {config, instance};
}

/// The child that creates a database (arguments: the creator's folder, the
/// configuration database and the path) and ends: 0 when it was made.
int createInChild(const std::vector<std::string>& args, vtrtest::ChildPipe&)
{
    vtrtest::registerDAOClasses();
    if (VantorNew::setCurrVtrConfigDB(args.at(1)).rCode != RUN_SUCCESS) {
        return 2;
    }
    for (const Creator& c : creators()) {
        if (args.at(0) == c.folder) {
            return c.create(args.at(2)).rCode == RUN_SUCCESS ? 0 : 1;
        }
    }
    return 3;
}

const vtrtest::ChildRole creatorRole("create-database", createInChild);

/// A configuration database with one project, one model version and one
/// table of two columns, so that instance databases can be made of it.
class KilledCreationTest : public vtrtest::ConfigDBTest {
protected:
    void SetUp() override
    {
        vtrtest::ConfigDBTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(vtrtest::execSql(
                      db,
                      "INSERT INTO T_M_Project (Name, UID) VALUES ('p', 'UID-K');"
                      "INSERT INTO T_M_EntityModel (Name, Version, RProjectID) VALUES ('m', 1, 1);"
                      "INSERT INTO T_M_EntityTable (Name, InnerName, AddVersion, DelVersion) "
                      "VALUES ('Person', 'Person_1', 1, 999999);"
                      "INSERT INTO T_M_R_ModelTable (T_M_EntityModelID, T_M_EntityTableID) "
                      "VALUES (1, 1);"
                      "INSERT INTO T_M_NormalColumn (Name, InnerName, DataType, AddVersion, "
                      "DelVersion, T_M_EntityTableID) VALUES ('SName', 'SName_1', 2, 1, 999999, "
                      "1), ('NAge', 'NAge_1', 1, 1, 999999, 1);"),
                  "");
    }

    /// Starts a child process that creates the database and ends.
    std::unique_ptr<vtrtest::ChildProcess> startCreating(const Creator& c, const std::string& path)
    {
        return std::make_unique<vtrtest::ChildProcess>(
            creatorRole, std::vector<std::string>{c.folder, db, path});
    }

    static void killAndReap(vtrtest::ChildProcess& child)
    {
        child.kill();
        child.wait();
    }
};

TEST_F(KilledCreationTest, ACreationKilledAtAnyMomentLeavesNothingOrAWholeDatabase)
{
    std::mt19937 random(std::random_device{}());
    for (const Creator& c : creators()) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.file(std::string("killed-") + c.folder);
        ASSERT_TRUE(vtrtest::makeDir(folder));
        const std::string path = folder + "/target.db";

        // How long one whole creation takes in a child.
        Clock::time_point start = Clock::now();
        auto child = startCreating(c, path);
        ASSERT_TRUE(child->started());
        ASSERT_EQ(child->wait(), 0);
        const auto whole =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        ASSERT_EQ(c.complete(path), "");
        removeDatabase(path);

        std::uniform_int_distribution<long> delay(0, whole.count() * 3 / 2 + 200);
        start = Clock::now();
        for (int round = 0; round < 60 && secondsSince(start) < 8; ++round) {
            child = startCreating(c, path);
            ASSERT_TRUE(child->started());
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            killAndReap(*child);
            if (exists(path)) {
                ASSERT_EQ(c.complete(path), "") << "round " << round;
            } else {
                // Nothing there: a new creation must work.
                const ResultMsg rm = c.create(path);
                ASSERT_EQ(rm.rCode, RUN_SUCCESS) << "round " << round << ": " << rm.rMsg;
                ASSERT_EQ(c.complete(path), "") << "round " << round;
            }
            removeDatabase(path);
        }

        // What killed creations left goes with the next one.
        const ResultMsg rm = c.create(path);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(joined(listing(folder)), "target.db");
    }
}

TEST_F(KilledCreationTest, WhatACreationKilledHalfwayLeftDoesNotBlockTheNextOne)
{
    for (const Creator& c : creators()) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.file(std::string("halfway-") + c.folder);
        ASSERT_TRUE(vtrtest::makeDir(folder));
        const std::string path = folder + "/target.db";

        // The child is killed as soon as anything shows in the folder.
        int caughtHalfway = 0;
        for (int attempt = 0; attempt < 20 && caughtHalfway < 3; ++attempt) {
            const auto child = startCreating(c, path);
            ASSERT_TRUE(child->started());
            const Clock::time_point start = Clock::now();
            while (listing(folder).empty() && secondsSince(start) < 5) {
            }
            killAndReap(*child);
            const std::set<std::string> left = listing(folder);
            ASSERT_FALSE(left.empty());
            if (exists(path)) {
                ASSERT_EQ(c.complete(path), "") << "attempt " << attempt << ": " << joined(left);
                removeDatabase(path);
                continue;
            }
            ++caughtHalfway;
        }
        ASSERT_GT(caughtHalfway, 0) << "no creation was caught before its end";
        EXPECT_FALSE(listing(folder).empty()) << "the killed creations left their build files";

        const ResultMsg rm = c.create(path);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(joined(listing(folder)), "target.db");
        EXPECT_EQ(c.complete(path), "");
        EXPECT_EQ(c.create(path).rCode, RUN_FAIL) << "an existing file is never replaced";
    }
}

TEST(ServiceFileCreation, AFailedOrOvertakenBuildLeavesOnlyWhatWasThere)
{
    struct Case {
        const char* name;
        /// Run inside the build, with the final path.
        std::function<ResultMsg(const std::string&)> during;
        const char* message;  ///< found in the failure
        const char* listing;  ///< the folder afterwards
    };
    const Case cases[] = {
        {"another file takes the path meanwhile",
         [](const std::string& path) {
             vtrtest::writeText(path, "someone else's file");
             return ResultMsg();
         },
         "数据库文件已存在，不能覆盖", "new.db"},
        {"the content fails",
         [](const std::string&) { return failResult("ERROR: no room for the content"); },
         "建立数据库文件失败", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vtrtest::TempDir dir;
        const std::string path = dir.file("new.db");
        const ResultMsg rm = createCatalogDatabase(path, [&](VtrConnection& conn) {
            ResultMsg made = conn.exec("CREATE TABLE Extra (x)");
            return made.rCode == RUN_SUCCESS ? c.during(path) : made;
        });
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_NE(rm.rMsg.find(c.message), std::string::npos) << rm.rMsg;
        EXPECT_EQ(joined(listing(dir.path())), c.listing);
        if (exists(path)) {
            EXPECT_EQ(vtrtest::readText(path), "someone else's file");
        }
    }
}

TEST(ServiceFileCreation, APathAsLongAsTheSystemTakesIsCreatedAndLeavesNothingBeside)
{
    // Up to 255 characters a database and its "-wal" fit the plain paths
    // of every system; the hidden name it is built under is longer.
    for (size_t length : {200u, 228u, 240u, 248u, 255u}) {
        SCOPED_TRACE("a path of " + std::to_string(length) + " characters");
        vtrtest::TempDir dir;
        const std::string start = dir.path() + "/";
        ASSERT_LT(start.size() + 10, length);
        const std::string folder = start + std::string(length - start.size() - 5, 'f');
        ASSERT_TRUE(vtrtest::makeDir(folder));
        const std::string path = folder + "/t.db";
        ASSERT_EQ(path.size(), length);

        ResultMsg rm = VtrService::instance()->createDatabase(path);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        rm = VtrService::instance()->checkCatalog(path);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        VtrSession* session = nullptr;
        rm = VtrService::instance()->createSession(path, session);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        delete session;
        EXPECT_EQ(joined(listing(folder)), "t.db");
    }

    // A name longer than any file system takes: refused, and nothing is left.
    vtrtest::TempDir dir;
    const std::string path = dir.file(std::string(300, 'n') + ".db");
    const ResultMsg rm = VtrService::instance()->createDatabase(path);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg.rfind("ERROR: 无法建立数据库文件 " + path + "：", 0), 0u) << rm.rMsg;
    EXPECT_EQ(joined(listing(dir.path())), "");
}

// --- looking at files --------------------------------------------------------

/// Holds the database locked by a connection of its own within a write
/// transaction (exclusive locking, as a connection over a network share
/// works), until release() commits and closes it.
class Holder {
public:
    explicit Holder(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open_v2(vtrwin::sqliteFileName(path).c_str(), &_db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db,
                               "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
                               "INSERT INTO T_M_Project (Name) VALUES ('held');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(_db);
    }
    ~Holder() { release(); }

    void release()
    {
        if (_db != nullptr) {
            sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(_db);
            _db = nullptr;
        }
    }

private:
    sqlite3* _db = nullptr;
};

TEST(ServiceFileProbe, AFileLockedByAnotherConnectionIsWaitedFor)
{
    struct Case {
        const char* name;
        std::function<ResultMsg(const std::string&)> open;
    };
    const Case cases[] = {
        {"the catalog check",
         [](const std::string& p) { return VtrService::instance()->checkCatalog(p); }},
        {"the current configuration database",
         [](const std::string& p) { return VantorNew::setCurrVtrConfigDB(p); }},
        {"the current work database",
         [](const std::string& p) { return VantorNew::setCurrentWorkDB(p, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vtrtest::TempDir dir;
        const std::string db = dir.file("held.db");
        ASSERT_EQ(VantorNew::createVtrConfigDB(db).rCode, RUN_SUCCESS);
        Holder holder(db);
        std::thread releaser([&holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            holder.release();
        });
        const Clock::time_point start = Clock::now();
        const ResultMsg rm = c.open(db);
        const double waited = secondsSince(start);
        releaser.join();
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_GE(waited, 0.15) << "it went on while the file was locked";
        EXPECT_EQ(vtrtest::querySql(db, "SELECT count(*) FROM T_M_Project WHERE Name = 'held'"),
                  "1");
        VantorNew::setCurrentWorkDB("", 0);
    }
}

TEST(ServiceFileProbe, ALookAtAFileLeavesItsFolderAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* problem;  ///< found in the refusal; "" for a platform database
    };
    const std::string junk(4096, 'x');
    const Case cases[] = {
        {"a text file", [](const std::string& p) { vtrtest::writeText(p, "just some words\n"); },
         "不是有效的数据库文件"},
        {"an empty file", [](const std::string& p) { vtrtest::writeText(p, ""); },
         "不是有效的数据库文件"},
        {"the SQLite header and nothing of a database",
         [&junk](const std::string& p) {
             std::string bytes("SQLite format 3", 16);
             bytes += std::string("\x10\x00\x02\x02", 4) + junk;
             vtrtest::writeText(p, bytes);
         },
         "不是有效的数据库文件"},
        {"a SQLite database in WAL mode without the catalog",
         [](const std::string& p) {
             vtrtest::writeText(p, "");
             ASSERT_EQ(vtrtest::execSql(p, "PRAGMA journal_mode=WAL; CREATE TABLE T_M_Project (x)"),
                       "");
         },
         "缺少元数据表 "},
        {"a platform database that lost a table",
         [](const std::string& p) {
             ASSERT_EQ(VantorNew::createVtrConfigDB(p).rCode, RUN_SUCCESS);
             ASSERT_EQ(vtrtest::execSql(p, "DROP TABLE T_M_Folder"), "");
         },
         "缺少元数据表 T_M_Folder"},
        {"a SQLite database with a rollback journal without the catalog",
         [](const std::string& p) {
             vtrtest::writeText(p, "");
             ASSERT_EQ(vtrtest::execSql(p, "CREATE TABLE t (x)"), "");
         },
         "缺少元数据表 "},
        {"a platform database", [](const std::string& p) {
             ASSERT_EQ(VantorNew::createVtrConfigDB(p).rCode, RUN_SUCCESS);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vtrtest::TempDir dir;
        const std::string file = dir.file("file.db");
        c.make(file);
        const std::set<std::string> before = listing(dir.path());
        const std::string content = vtrtest::readText(file);

        const ResultMsg rm = VtrService::instance()->checkCatalog(file);
        if (*c.problem == '\0') {
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        } else {
            EXPECT_EQ(rm.rCode, RUN_FAIL);
            EXPECT_NE(rm.rMsg.find(c.problem), std::string::npos) << rm.rMsg;
            EXPECT_NE(rm.rMsg.find(file), std::string::npos) << rm.rMsg;
            EXPECT_EQ(VantorNew::setCurrentWorkDB(file, 0).rCode, RUN_FAIL);
            VantorNew::setCurrentWorkDB("", 0);
        }
        EXPECT_EQ(joined(listing(dir.path())), joined(before));
        EXPECT_EQ(vtrtest::readText(file), content);
    }
}

// --- like ------------------------------------------------------------------

/// The service library's like on a connection of its own.
class LikeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _db = _dir.file("like.db");
        ASSERT_EQ(VtrService::instance()->createDatabase(_db).rCode, RUN_SUCCESS);
        ASSERT_EQ(VtrConnection::openExisting(_db, _conn).rCode, RUN_SUCCESS);
    }

    /// like(pattern, text): 1, 0, or -1 on an error.
    int like(const std::string& pattern, const std::string& text)
    {
        Stmt st(*_conn, "SELECT like(?1, ?2)");
        st.bindText(1, pattern);
        st.bindText(2, text);
        return st.step() ? static_cast<int>(st.integer(0)) : -1;
    }

private:
    vtrtest::TempDir _dir;
    std::string _db;
    std::shared_ptr<VtrConnection> _conn;
};

/// The characters of GBK text: a lead byte (0x81 to 0xFE) and the byte after
/// it are one character, any other byte is one. `pattern` turns `%` and `_`
/// into the wildcards -1 and -2.
std::vector<int> characters(const std::string& s, bool pattern)
{
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
            out.push_back(0x10000 + c * 256 + static_cast<unsigned char>(s[i + 1]));
            i += 2;
        } else {
            out.push_back(pattern && c == '%' ? -1 : pattern && c == '_' ? -2 : c);
            ++i;
        }
    }
    return out;
}

/// The plain meaning of like, character by character over every split of
/// the text (quadratic, for small texts).
bool plainLike(const std::string& pattern, const std::string& text)
{
    const std::vector<int> p = characters(pattern, true);
    const std::vector<int> t = characters(text, false);
    // fits[i][j]: p from i matches t from j.
    std::vector<std::vector<char>> fits(p.size() + 1, std::vector<char>(t.size() + 1, 0));
    fits[p.size()][t.size()] = 1;
    for (size_t i = p.size(); i-- > 0;) {
        for (size_t j = t.size() + 1; j-- > 0;) {
            if (p[i] == -1) {
                fits[i][j] = fits[i + 1][j] || (j < t.size() && fits[i][j + 1]);
            } else if (j < t.size() && (p[i] == -2 || p[i] == t[j])) {
                fits[i][j] = fits[i + 1][j + 1];
            }
        }
    }
    return fits[0][0] != 0;
}

TEST_F(LikeTest, KeepsItsMeaning)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"", "", true},
        {"%", "", true},
        {"_", "", false},
        {"", "a", false},
        {"abc", "abc", true},
        {"ABC", "abc", false},
        {"a%", "abc", true},
        {"%c", "abc", true},
        {"%b%", "abc", true},
        {"a_c", "abc", true},
        {"a__c", "abc", false},
        {"%%%", "abc", true},
        {"a%b%c", "aXbYc", true},
        {"a%b%c", "acb", false},
        {"_", "中", true},
        {"__", "中", false},
        {"中_", "中文", true},
        {"%文", "中文", true},
        {"_文", "a文", true},
        {"%\xc4", "中文", false},   // a lead byte alone is not the end of a character
        {"%\xce\xc4", "中文", true}, // 文 is CE C4
        {"\xd6%", "中文", false},
        {"%_%", "中", true},
        {"中%_", "中", false},
        {"a%_b", "a中b", true},
        {"%a_b%", "xa中by", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(like(c.pattern, c.text), c.matches ? 1 : 0)
            << "'" << c.pattern << "' like '" << c.text << "'";
        EXPECT_EQ(plainLike(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
    }

    // Patterns and texts made of few characters, over pieces that cross the
    // 64-character words of the matcher; half of the texts are made to match.
    std::mt19937 random(17);
    const std::string alphabet[] = {"a", "b", "中", "文", "\xb0", "@"};
    int mismatches = 0;
    for (int round = 0; round < 3000 && mismatches < 5; ++round) {
        const size_t letters = 1 + random() % 6;
        std::string pattern;
        std::string text;
        const size_t length = random() % 160;
        for (size_t i = 0; i < length; ++i) {
            const unsigned r = random() % 16;
            const std::string& letter = alphabet[random() % letters];
            if (r == 0) {
                pattern += "%";
                for (unsigned k = random() % 4; k > 0; --k) {
                    text += alphabet[random() % letters];
                }
            } else if (r < 4) {
                pattern += "_";
                text += alphabet[random() % letters];
            } else {
                pattern += letter;
                text += letter;
            }
        }
        if (round % 2 == 1 && !text.empty()) {
            text.erase(random() % text.size(), 1);
        }
        const int got = like(pattern, text);
        const int expected = plainLike(pattern, text) ? 1 : 0;
        if (got != expected) {
            ++mismatches;
            ADD_FAILURE() << "like('" << pattern << "', '" << text << "') is " << got;
        }
    }
}

TEST_F(LikeTest, HostilePatternsAnswerQuickly)
{
#if defined(__SANITIZE_ADDRESS__)
    const double limit = 5.0;
#else
    const double limit = 1.0;
#endif
    auto times = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += piece;
        }
        return out;
    };
    const std::string a64 = times("a", 64000);
    const std::string a32 = times("a", 32000);
    const std::string han = times("中", 32000);  // 64,000 bytes
    struct Case {
        const char* name;
        std::string pattern;
        std::string text;
        bool matches;
    };
    const Case cases[] = {
        {"a long last piece", "%" + a32 + "b", a64, false},
        {"a long middle piece", "%" + a32 + "b%", a64, false},
        {"a long middle piece that fits", "%" + a32 + "%", a64, true},
        {"a long middle piece at the very end", "%" + times("a", 31999) + "b%",
         a64.substr(1) + "b", true},
        {"many short pieces", times("%a", 32000) + "%b", a64, false},
        {"many short pieces that fit", times("%a", 32000) + "%", a64, true},
        {"a middle piece with _", "%" + times("a_", 16000) + "b%", a64, false},
        {"a middle piece with _ that fits", "%" + times("a_", 16000) + "%", a64, true},
        {"a middle piece with _ at the very end", "%" + times("a_", 16000) + "b%",
         a64.substr(1) + "b", true},
        {"only _", times("_", 32000) + "b%", a64, false},
        {"_ before a last piece", "%" + times("_", 32000) + "b", a64.substr(1) + "b", true},
        {"double-byte middle piece with _", "%" + times("中_", 10000) + "文%", han, false},
        {"double-byte middle piece", "%" + times("中", 21000) + "文%", han, false},
        {"double-byte piece that fits", "%" + times("中", 21000) + "%", han, true},
        {"lead bytes only, against double-byte text", "%" + times("\xd6", 32000) + "%", han, false},
        {"_ counts double-byte characters", times("_", 32000), han, true},
        {"_ counts double-byte characters, one too many", times("_", 32001), han, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(like(c.pattern, c.text), c.matches ? 1 : 0);
        EXPECT_LT(secondsSince(start), limit);
    }
}

}  // namespace
