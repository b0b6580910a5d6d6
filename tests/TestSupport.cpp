#include "TestSupport.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "VtrNativeFiles.h"

namespace vtrtest {

TempDir::TempDir()
{
    namespace fs = std::filesystem;
    const std::string base = vtrwin::fromFsPath(fs::temp_directory_path());
    std::random_device random;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "vtrtest-";
        for (int i = 0; i < 8; ++i) {
            name += letters[random() % (sizeof letters - 1)];
        }
        std::string path = base;
        if (!path.empty() && !vtrwin::isSeparator(path.back())) {
            path += '/';
        }
        path += name;
        std::error_code ec;
        if (fs::create_directory(vtrwin::fsPath(path), ec)) {
            _path = path;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(vtrwin::fsPath(_path), ec);
}

std::string winPath(const std::string& native)
{
#ifdef _WIN32
    std::string out = native;  // a Windows path already, drive and all
#else
    std::string out = "C:" + native;
#endif
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

void writeText(const std::string& nativePath, const std::string& text)
{
    std::ofstream(nativePath, std::ios::binary) << text;
}

std::string readText(const std::string& nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string readTextMode(const std::string& nativePath)
{
    std::ifstream in(nativePath);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string execSql(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(vtrwin::sqliteFileName(dbPath).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return msg;
    }
    sqlite3_busy_timeout(db, 5000);
    char* err = nullptr;
    std::string msg;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        msg = err ? err : "error";
    }
    sqlite3_free(err);
    sqlite3_close(db);
    return msg;
}

std::string querySql(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(vtrwin::sqliteFileName(dbPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::string queryPlan(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string plan;
    if (sqlite3_open_v2(vtrwin::sqliteFileName(dbPath).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string explain = "EXPLAIN QUERY PLAN " + sql;
        if (sqlite3_prepare_v2(db, explain.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 3);
                plan += std::string(t ? reinterpret_cast<const char*>(t) : "") + "\n";
            }
        } else {
            plan = std::string("prepare failed: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return plan;
}

}  // namespace vtrtest

#include "DAO.h"
#include "MetaDAORegistry.h"
#include "M_DelByInterfaceDAO.h"
#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "M_XMLTemplateDAO.h"
#include "VantorNew.h"
#include "VtrWinApi.h"

namespace vtrtest {

std::vector<std::string> runLogEntries()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(vtrwin::fsPath(vtrwin::nativePath(".\\DB_Log")), ec)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> entries;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(": [");
            if (at != std::string::npos) {
                entries.push_back(line.substr(at + 2));
            }
        }
    }
    return entries;
}

void registerDAOClasses()
{
    VantorSpace::registerMetaDAOClasses();
}

void ConfigDBTest::SetUp()
{
    db = dir.file("config.db");
    VantorSpace::ResultMsg rm = VantorSpace::VantorNew::createVtrConfigDB(db);
    ASSERT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    rm = VantorSpace::VantorNew::setCurrVtrConfigDB(db);
    ASSERT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    registerDAOClasses();
}

void ModelTreeTest::SetUp()
{
    ConfigDBTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    _previousDir = std::filesystem::current_path();
    std::filesystem::current_path(vtrwin::fsPath(dir.path()));
    _log.reset(new VantorSpace::LogManager(1));
    VantorSpace::VantorNew::setLOGGER(_log.get());
    project._name = "P";
    const VantorSpace::ResultMsg rm = project.save(0);
    ASSERT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    VantorSpace::M_ProjectDAO::setCurrProjectID(project._ID);
}

void ModelTreeTest::TearDown()
{
    VantorSpace::VantorNew::setLOGGER(nullptr);
    _log.reset();
    if (!_previousDir.empty()) {
        std::filesystem::current_path(_previousDir);
    }
}

std::unique_ptr<VantorSpace::M_EntityModelDAO> ModelTreeTest::newModel(const std::string& name,
                                                                       int type)
{
    auto model = std::make_unique<VantorSpace::M_EntityModelDAO>();
    model->_name = name;
    model->_type = type;
    const VantorSpace::ResultMsg rm = project.addEntityModel(model.get(), 0);
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return model;
}

std::unique_ptr<VantorSpace::M_FolderDAO> ModelTreeTest::newFolder(
    VantorSpace::M_EntityModelDAO& model, const std::string& name)
{
    auto folder = std::make_unique<VantorSpace::M_FolderDAO>();
    folder->_name = name;
    const VantorSpace::ResultMsg rm = model.addM_FolderDAO(folder.get(), 0);
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return folder;
}

std::unique_ptr<VantorSpace::M_EntityTableDAO> ModelTreeTest::newTable(
    VantorSpace::M_FolderDAO& folder, const std::string& name)
{
    auto table = std::make_unique<VantorSpace::M_EntityTableDAO>();
    table->_name = name;
    const VantorSpace::ResultMsg rm = folder.addM_EntityTableDAO(table.get());
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return table;
}

std::unique_ptr<VantorSpace::M_NormalColumnDAO> ModelTreeTest::newColumn(
    VantorSpace::M_EntityTableDAO& table, VantorSpace::M_EntityModelDAO& model,
    const std::string& name, int dataType)
{
    auto column = std::make_unique<VantorSpace::M_NormalColumnDAO>();
    column->_name = name;
    column->_dataType = dataType;
    const VantorSpace::ResultMsg rm = table.addNormalColumnDAO(&model, column.get(), 0);
    EXPECT_EQ(rm.rCode, VantorSpace::RUN_SUCCESS) << rm.rMsg;
    return column;
}

void ModelTreeTest::sql(const std::string& text)
{
    ASSERT_EQ(execSql(db, text), "") << text;
}

int ModelTreeTest::count(const std::string& table, const std::string& where)
{
    return std::stoi(querySql(db, "SELECT COUNT(*) FROM \"" + table + "\" WHERE " + where));
}

}  // namespace vtrtest
