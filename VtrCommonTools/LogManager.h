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

    /// One entry: in mode 1 a stamped line (after the size check), in mode 2
    /// an information entry of the Logger. The text is written as it is.
    void appendLog(std::string text);
    void appendMsg(std::string text);  ///< "[Msg]:" + text
    /// "[ERROR Pos]: " + position and "[ERROR Msg]:" + message: two entries
    /// in mode 1, one error entry in mode 2.
    void appendError(std::string position, std::string message);
    /// As above, only when `code` is not 0.
    void appendError(int code, std::string position, std::string message);
    void appFunBegin(std::string name);     ///< an empty entry, then the begin marker
    void appFunEnd(std::string name);       ///< the end marker
    void appFunRunPoint(std::string text);  ///< "run>: " + text
    /// Banner with the time and the executable's path; in mode 1 written
    /// without stamp and without the size check.
    void writeHeader();

    /// Creates the log folder in mode 1: 0 when it exists afterwards (or the
    /// mode is not 1), -1 when it cannot be created (with a console line).
    int createFolder();
    std::string logFileName();  ///< "db_log" + yyyymmdd + ".log" of today
    int openLogFile();          ///< mode 1: 0 open, 1 not; else 0
    int closeLogFile();         ///< 0
    /// Counts one entry for the whole process; at every hundredth, a day's
    /// file above 2 MiB is copied to a backup and started afresh with a
    /// marker entry. 0 nothing done, -1 the copy failed (file kept), -2
    /// backed up.
    int checkAndBakupLogFile();
    /// When the log folder holds more than 30 files, deletes those in it
    /// dated three or more days back (or undated); 0.
    int cleanLogFolder();

    std::string logFolder;    ///< folder of the log files, ".\DB_Log"
    std::ofstream logFile;    ///< the open log file (mode 1)
    int writeEnabled;         ///< 1 once constructed
    std::string processPath;  ///< full path of the host executable
    std::string processTag;   ///< executable name, "_", clock() at construction
    int logMode;              ///< 1 own file, 2 Logger, else nothing
};

}  // namespace VantorSpace
