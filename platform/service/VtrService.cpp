#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Catalog.h"
#include "DataManager.h"
#include "ServiceUtil.h"
#include "VtrConnection.h"
#include "VtrSession.h"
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
    std::shared_ptr<VtrConnection> conn;
    ResultMsg rm = VtrConnection::openExisting(vtrwin::nativePath(path), conn);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    session = new VtrSession(path, conn);
    return rm;
}

namespace {

/// Creates `nativePath` exclusively and writes the catalog into it; on any
/// failure the new file is removed again.
ResultMsg createCatalogFile(const std::string& nativePath, std::shared_ptr<VtrConnection>& conn)
{
    if (nativePath.empty()) {
        return failResult("ERROR: 数据库文件路径为空。");
    }
    int fd = ::open(nativePath.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0) {
        if (errno == EEXIST) {
            return failResult("ERROR: 数据库文件已存在，不能覆盖：" + nativePath);
        }
        return failResult("ERROR: 无法建立数据库文件 " + nativePath + "：" + std::strerror(errno));
    }
    ::close(fd);

    ResultMsg rm = VtrConnection::openNew(nativePath, conn);
    if (rm.rCode == RUN_SUCCESS) {
        rm = conn->exec("BEGIN");
        for (const std::string& sql : catalog::creationSql()) {
            if (rm.rCode != RUN_SUCCESS) {
                break;
            }
            rm = conn->exec(sql);
        }
        if (rm.rCode == RUN_SUCCESS) {
            rm = conn->exec("COMMIT");
        } else {
            conn->exec("ROLLBACK");
        }
    }
    if (rm.rCode != RUN_SUCCESS) {
        conn.reset();
        std::remove(nativePath.c_str());
        std::remove((nativePath + "-wal").c_str());
        std::remove((nativePath + "-shm").c_str());
        return failResult("ERROR: 建立数据库文件失败：" + nativePath + "：" + rm.rMsg);
    }
    return rm;
}

}  // namespace

ResultMsg createCatalogDatabase(const std::string& nativePath, std::shared_ptr<VtrConnection>& conn)
{
    return createCatalogFile(nativePath, conn);
}

ResultMsg VtrService::createDatabase(std::string path)
{
    std::shared_ptr<VtrConnection> conn;
    return createCatalogFile(vtrwin::nativePath(path), conn);
}

ResultMsg VtrService::checkCatalog(std::string path)
{
    std::vector<std::string> names;
    for (const catalog::Table& t : catalog::tables()) {
        names.push_back(t.name);
    }
    return VtrConnection::probeTables(vtrwin::nativePath(path), names);
}

}  // namespace VantorSpace
