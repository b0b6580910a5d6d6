// Common library: the process-wide facade that holds the current
// configuration database, the current work database and the run log.
#pragma once

#include <string>

#include "DataManager.h"
#include "ResultReturnCode.h"
#include "VtrHostNames.h"
#include "VtrSession.h"

// A host, and the code generated for it, reaches the run log that LOGGER()
// hands out and the text helpers through this header: both are the common
// tools' (the folder VtrCommonTools must be on the host's include path).
#ifndef VTR_BUILDING_SYSTEM
#include "LogManager.h"
#include "StringHelper.h"
#endif

namespace VantorSpace {

class LogManager;

/// Static facade over the current databases and the run log. The managers it
/// hands out stay its own. Until a database is set, or after a failed switch,
/// its managers fail every call and getCurrPlatformStatus() is not "OK".
class VantorNew {
public:
    /// The run log the system writes to: the one the host installed with
    /// setLOGGER, else the fallback. Never null while the system library is
    /// loaded, since that library registers a silent fallback at load time.
    static LogManager* LOGGER();
    /// Installs the run log; null removes it again. The facade does not own it.
    static void setLOGGER(LogManager* logger);
    /// Sets the run log that LOGGER() hands out while the host has installed
    /// none; the system library registers one that writes nothing. The facade
    /// does not own it.
    static void setFallbackLOGGER(LogManager* logger);

    static InstanceDataManager* getCurrVtrConfigIDM();  ///< never null
    static MetaDataManager* getCurrVtrConfigMDM();      ///< never null
    static InstanceDataManager* getCurrentWorkDBIDM();  ///< never null

    static std::string getCurrentWorkDB();      ///< the path last set
    static std::string getCurrentVtrConfigDB(); ///< the path last set

    /// Opens an existing database file that holds the catalog as the current
    /// work database; nothing is created. An empty path leaves the facade
    /// without a work database, as it is before the host sets one.
    static ResultMsg setCurrentWorkDB(std::string path, int flag);
    /// The same for the current configuration database.
    static ResultMsg setCurrVtrConfigDB(std::string path);

    static VtrService* getCurrService();        ///< never null
    static std::string getCurrPlatformStatus(); ///< "OK" when ready

    /// Creates a new configuration database with the catalog at `path`; an
    /// existing file is refused. The current databases do not change.
    static ResultMsg createVtrConfigDB(std::string path);
};

}  // namespace VantorSpace
