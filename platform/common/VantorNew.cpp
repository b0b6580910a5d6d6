#include "VantorNew.h"

#include <memory>

namespace VantorSpace {

namespace {

/// One current database: the path last set, the managers on it while it is
/// open, and why it is not when it is not. The managers are made once and
/// only pointed at another file by a switch, so that pointers to them stay
/// valid; without a database they fail every call.
struct CurrentDB {
    std::string path;
    std::unique_ptr<InstanceDataManager> idm{new InstanceDataManager(nullptr)};
    std::unique_ptr<MetaDataManager> mdm{new MetaDataManager(nullptr)};
    bool isSet = false;
    std::string problem;  ///< "" while open

    ResultMsg open(const std::string& newPath)
    {
        path = newPath;
        isSet = true;
        idm->rebind(nullptr);
        mdm->rebind(nullptr);
        // The catalog is checked without writing, so a refused file is left
        // as it was.
        ResultMsg rm = VtrService::instance()->checkCatalog(newPath);
        VtrSession* s = nullptr;
        if (rm.rCode == RUN_SUCCESS) {
            rm = VtrService::instance()->createSession(newPath, s);
        }
        if (rm.rCode != RUN_SUCCESS) {
            problem = rm.rMsg;
            return rm;
        }
        idm->rebind(s->connection());
        mdm->rebind(s->connection());
        delete s;
        problem.clear();
        return rm;
    }
};

struct Facade {
    CurrentDB config;
    CurrentDB work;
    LogManager* logger = nullptr;  ///< installed by the host
};

/// The run log handed out while the host has installed none. Kept apart from
/// the facade so that registering it at load time does not build the facade.
LogManager* fallbackLogger = nullptr;

Facade& facade()
{
    static Facade f;
    return f;
}

}  // namespace

LogManager* VantorNew::LOGGER()
{
    LogManager* installed = facade().logger;
    return installed != nullptr ? installed : fallbackLogger;
}

void VantorNew::setLOGGER(LogManager* logger) { facade().logger = logger; }

void VantorNew::setFallbackLOGGER(LogManager* logger) { fallbackLogger = logger; }

InstanceDataManager* VantorNew::getCurrVtrConfigIDM() { return facade().config.idm.get(); }
MetaDataManager* VantorNew::getCurrVtrConfigMDM() { return facade().config.mdm.get(); }
InstanceDataManager* VantorNew::getCurrentWorkDBIDM() { return facade().work.idm.get(); }

std::string VantorNew::getCurrentWorkDB() { return facade().work.path; }
std::string VantorNew::getCurrentVtrConfigDB() { return facade().config.path; }

ResultMsg VantorNew::setCurrentWorkDB(std::string path, int flag)
{
    (void)flag;
    CurrentDB& work = facade().work;
    if (path.empty()) {
        // No work database, as before the host set one.
        work.path.clear();
        work.isSet = false;
        work.problem.clear();
        work.idm->rebind(nullptr);
        work.mdm->rebind(nullptr);
        return ResultMsg();
    }
    return work.open(path);
}

ResultMsg VantorNew::setCurrVtrConfigDB(std::string path) { return facade().config.open(path); }

VtrService* VantorNew::getCurrService() { return VtrService::instance(); }

std::string VantorNew::getCurrPlatformStatus()
{
    const Facade& f = facade();
    if (!f.config.isSet) {
        return "ERROR: 未设置当前配置数据库。";
    }
    if (!f.config.problem.empty()) {
        return "ERROR: 当前配置数据库不可用：" + f.config.problem;
    }
    if (f.work.isSet && !f.work.problem.empty()) {
        return "ERROR: 当前工作数据库不可用：" + f.work.problem;
    }
    return "OK";
}

ResultMsg VantorNew::createVtrConfigDB(std::string path)
{
    return VtrService::instance()->createDatabase(path);
}

}  // namespace VantorSpace
