#include "VantorNew.h"

#include <memory>

namespace VantorSpace {

namespace {

/// One current database: the path last set, the session and managers on it
/// while it is open, and why it is not when it is not.
struct CurrentDB {
    std::string path;
    std::unique_ptr<VtrSession> session;
    std::unique_ptr<InstanceDataManager> idm;
    std::unique_ptr<MetaDataManager> mdm;
    bool isSet = false;
    std::string problem;  ///< "" while open

    CurrentDB() { close(); }

    /// Managers with no database: every call on them fails.
    void close()
    {
        idm.reset(new InstanceDataManager(nullptr, nullptr));
        mdm.reset(new MetaDataManager(nullptr, nullptr));
        session.reset();
    }

    ResultMsg open(const std::string& newPath)
    {
        path = newPath;
        isSet = true;
        close();
        ResultMsg rm = VtrService::instance()->checkCatalog(newPath);
        VtrSession* s = nullptr;
        if (rm.rCode == RUN_SUCCESS) {
            rm = VtrService::instance()->createSession(newPath, s);
        }
        InstanceDataManager* i = nullptr;
        MetaDataManager* m = nullptr;
        if (rm.rCode == RUN_SUCCESS) {
            session.reset(s);
            rm = session->createInstanceDataManager(i, 1);
        }
        if (rm.rCode == RUN_SUCCESS) {
            idm.reset(i);
            rm = session->createMetaDataManager(m);
        }
        if (rm.rCode == RUN_SUCCESS) {
            mdm.reset(m);
            problem.clear();
            return rm;
        }
        close();
        problem = rm.rMsg;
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
    return facade().work.open(path);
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
