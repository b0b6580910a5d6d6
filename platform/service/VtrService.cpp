#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Catalog.h"
#include "DataManager.h"
#include "ServiceUtil.h"
#include "VtrConnection.h"
#include "VtrSession.h"
#include "VtrNativeFiles.h"
#include "VtrWinApi.h"

namespace VantorSpace {


VtrSession::VtrSession(std::string path, std::shared_ptr<VtrConnection> conn)
    : _path(std::move(path)), _conn(std::move(conn))
{
}

VtrSession::~VtrSession() = default;

ResultMsg VtrSession::createInstanceDataManager(InstanceDataManager*& idm, int mode)
{
    (void)mode;
    if (!_conn) {
        idm = nullptr;
        return svc::notOpen();
    }
    idm = new InstanceDataManager(_conn);
    return ResultMsg();
}

ResultMsg VtrSession::createMetaDataManager(MetaDataManager*& mdm)
{
    if (!_conn) {
        mdm = nullptr;
        return svc::notOpen();
    }
    mdm = new MetaDataManager(_conn);
    return ResultMsg();
}

ResultMsg VtrSession::commit()
{
    if (!_conn) {
        return svc::notOpen();
    }
    return _conn->check();
}

std::string VtrSession::getPath() const { return _path; }

VtrService* VtrService::instance()
{
    static VtrService service;
    return &service;
}

ResultMsg VtrService::createSession(std::string path, VtrSession*& session)
{
    std::string native;
    ResultMsg rm = svc::nativeDbPath(path, native);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    std::shared_ptr<VtrConnection> conn;
    rm = VtrConnection::openExisting(native, conn);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    session = new VtrSession(path, conn);
    return rm;
}

namespace {

/// The files SQLite may keep beside a database file.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

void removeWithCompanions(const std::string& path)
{
    vtrwin::removeFile(path);
    for (const char* suffix : kCompanions) {
        vtrwin::removeFile(path + suffix);
    }
}

/// A new database is built under a hidden name beside its final one,
/// "." + name + kBuildMark + host + "~" + process + "~" + number, and gets
/// its final name only when it is complete.
const char kBuildMark[] = ".building~";

/// The start of the build names of `name` made on this host (a long name is
/// cut, so that the build name stays a valid file name).
std::string buildPrefix(const std::string& name)
{
    return "." + name.substr(0, 128) + kBuildMark + vtrwin::hostName() + "~";
}

/// Removes what builds of `name` in `folder` left behind when their process
/// died (killed, or the host went down): only builds of this host whose
/// process is gone; a build still running, or one of another host, is left.
void removeDeadBuilds(const std::string& folder, const std::string& name)
{
    const std::string prefix = buildPrefix(name);
    std::vector<std::string> dead;
    for (const std::string& entryName : vtrwin::folderEntries(folder)) {
        if (entryName.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const char* digits = entryName.c_str() + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        if (errno != 0 || end == digits || *end != '~' || pid <= 0 || pid == vtrwin::processId()) {
            continue;
        }
        if (vtrwin::processGone(pid)) {
            dead.push_back(folder + entryName);
        }
    }
    for (const std::string& path : dead) {
        vtrwin::removeFile(path);
    }
}

/// Writes the catalog and what `fill` adds into the new empty file `path`
/// in one transaction, and closes it complete: everything in the file
/// itself, nothing left in a log beside it.
ResultMsg buildCatalog(const std::string& path, const CatalogFill& fill)
{
    std::shared_ptr<VtrConnection> conn;
    ResultMsg rm = VtrConnection::openNew(path, conn);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    rm = conn->exec("BEGIN");
    for (const std::string& sql : catalog::creationSql()) {
        if (rm.rCode != RUN_SUCCESS) {
            break;
        }
        rm = conn->exec(sql);
    }
    if (rm.rCode == RUN_SUCCESS && fill) {
        rm = fill(*conn);
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = conn->exec("COMMIT");
    } else {
        conn->exec("ROLLBACK");
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = conn->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // The last connection to the file: closing it moves the log into the
    // file and removes the log.
    conn.reset();
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    const vtrwin::FileIdentity wal = vtrwin::fileIdentity(path + "-wal");
    if (wal.known && wal.size > 0) {
        return failResult("数据库日志未能写入文件");
    }
    for (const char* suffix : kCompanions) {
        vtrwin::removeFile(path + suffix);
    }
    return ResultMsg();
}

/// Creates the new database `nativePath` with the catalog and what `fill`
/// adds. It is built under a hidden name in the same folder and then moved
/// into place in one step, so that the path holds either nothing or the
/// whole database, whenever the process stops; an existing file at the path
/// is never replaced, and a failure leaves nothing behind.
ResultMsg createCatalogFile(const std::string& nativePath, const CatalogFill& fill)
{
    if (nativePath.empty()) {
        return failResult("ERROR: 数据库文件路径为空。");
    }
    if (vtrwin::pathPresent(nativePath)) {
        return failResult("ERROR: 数据库文件已存在，不能覆盖：" + nativePath);
    }
    size_t cut = nativePath.size();
    while (cut > 0 && !vtrwin::isSeparator(nativePath[cut - 1])) {
        --cut;
    }
    const std::string folder = nativePath.substr(0, cut);
    const std::string name = nativePath.substr(folder.size());
    if (name.empty()) {
        return failResult("ERROR: 无法建立数据库文件 " + nativePath + "：" + std::strerror(EISDIR));
    }
    removeDeadBuilds(folder, name);

    static std::atomic<unsigned> sequence{0};
    std::string build;
    int err = EEXIST;
    for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt) {
        build = folder + buildPrefix(name) + std::to_string(vtrwin::processId()) + "~" +
                std::to_string(sequence++) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        err = vtrwin::createNewFile(build);
    }
    if (err != 0) {
        return failResult("ERROR: 无法建立数据库文件 " + nativePath + "：" + std::strerror(err));
    }

    ResultMsg rm = buildCatalog(build, fill);
    if (rm.rCode != RUN_SUCCESS) {
        removeWithCompanions(build);
        return failResult("ERROR: 建立数据库文件失败：" + nativePath + "：" + rm.rMsg);
    }
    err = vtrwin::moveNoReplace(build, nativePath);
    if (err != 0) {
        removeWithCompanions(build);
        if (err == EEXIST) {
            return failResult("ERROR: 数据库文件已存在，不能覆盖：" + nativePath);
        }
        return failResult("ERROR: 无法建立数据库文件 " + nativePath + "：" + std::strerror(err));
    }
    vtrwin::syncFolder(folder);
    return ResultMsg();
}

}  // namespace

ResultMsg createCatalogDatabase(const std::string& nativePath, const CatalogFill& fill)
{
    return createCatalogFile(nativePath, fill);
}

ResultMsg VtrService::createDatabase(std::string path)
{
    std::string native;
    ResultMsg rm = svc::nativeDbPath(path, native);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    return createCatalogFile(native, CatalogFill());
}

ResultMsg VtrService::checkCatalog(std::string path)
{
    std::string native;
    ResultMsg rm = svc::nativeDbPath(path, native);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    std::vector<std::string> names;
    for (const catalog::Table& t : catalog::tables()) {
        names.push_back(t.name);
    }
    return VtrConnection::probeTables(native, names);
}

}  // namespace VantorSpace
