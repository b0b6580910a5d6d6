// The run log: progress and failures of the longer DAO operations, written
// to a daily file of its own (mode 1) or through the Logger singleton over
// easylogging++ (mode 2); any other mode writes nothing.
#pragma once

#include <fstream>
#include <string>

#include "VtrExport.h"

namespace VantorSpace {

/// One run log. The host creates it and installs it in the facade; the
/// system only asks the facade for it. Logging never reports a failure.
class ZUM LogManager {
public:
    LogManager();               ///< the same as LogManager(1)
    explicit LogManager(int mode);
    ~LogManager();              ///< closes the log file
    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    void appendLog(std::string text);
    void appendMsg(std::string text);
    void appendError(std::string position, std::string message);
    void appendError(int code, std::string position, std::string message);
    void appFunBegin(std::string name);
    void appFunEnd(std::string name);
    void appFunRunPoint(std::string text);
    void writeHeader();

    int createFolder();
    std::string logFileName();
    int openLogFile();
    int closeLogFile();
    int checkAndBakupLogFile();
    int cleanLogFolder();

    std::string logFolder;    ///< folder of the log files, ".\DB_Log"
    std::ofstream logFile;    ///< the open log file (mode 1)
    int writeEnabled;         ///< 1 once constructed
    std::string processPath;  ///< full path of the host executable
    std::string processTag;   ///< executable name, "_", clock() at construction
    int logMode;              ///< 1 own file, 2 Logger, else nothing
};

}  // namespace VantorSpace
