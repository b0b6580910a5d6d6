#include "LogManager.h"

#include <ctime>
#include <iostream>
#include <vector>

#include "DiskHelper.h"
#include "FileHelper.h"
#include "FolderHelper.h"
#include "Logger.h"
#include "StringHelper.h"
#include "VantorNew.h"
#include "VtrWinApi.h"

namespace VantorSpace {

namespace {

/// Entries that reached the size check, over all run logs of the process.
int backupCheckCount = 0;

const int kEntriesPerSizeCheck = 100;
const int kMaxLogFileBytes = 2097152;  ///< 2 MiB; a larger file is backed up
const size_t kMaxFilesKept = 30;       ///< more files than this start a clean-up
const size_t kDatePos = 6;             ///< the date in "db_log" + yyyymmdd names
const size_t kDateLen = 8;

const char* const kBackupMarker =
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[backuped]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]";

/// The run log handed out until the host installs one: it writes nothing.
/// Never destroyed, so it stays valid for as long as the facade may hand it
/// out.
LogManager* registerSilentLog()
{
    LogManager* silent = new LogManager(0);
    VantorNew::setFallbackLOGGER(silent);
    return silent;
}

LogManager* const silentLog = registerSilentLog();

}  // namespace

LogManager::LogManager() : LogManager(1) {}

LogManager::LogManager(int mode) : logFolder(".\\DB_Log"), writeEnabled(0), logMode(mode)
{
    createFolder();
    writeEnabled = 1;
    openLogFile();
    DiskHelper::CheckProcess(processPath, processTag);
    processTag = processTag + "_" + StringHelper::int2String(static_cast<int>(clock()));
}

LogManager::~LogManager() { closeLogFile(); }

void LogManager::appendLog(std::string text)
{
    if (logMode == 1) {
        if (!logFile.is_open() || writeEnabled != 1) {
            return;
        }
        checkAndBakupLogFile();
        logFile << StringHelper::currTimeStr(7) << "__" << processTag << ": " << text << "\n";
        logFile.flush();
        return;
    }
    if (logMode == 2) {
        Logger::getInstance()->log(LogLevel::Info, std::move(text));
    }
}

void LogManager::appendMsg(std::string text) { appendLog("[Msg]:" + text); }

void LogManager::appendError(std::string position, std::string message)
{
    if (logMode == 2) {
        Logger::getInstance()->log(LogLevel::Error,
                                   "[ERROR Pos]: " + position + "  [ERROR Msg]:" + message);
        return;
    }
    appendLog("[ERROR Pos]: " + position);
    appendLog("[ERROR Msg]:" + message);
}

void LogManager::appendError(int code, std::string position, std::string message)
{
    if (code != 0) {
        appendError(std::move(position), std::move(message));
    }
}

void LogManager::appFunBegin(std::string name)
{
    appendLog("");
    appendLog(">> ++++++++++++++ [BEGIN]: " + name + " ++++++++++++++ ");
}

void LogManager::appFunEnd(std::string name)
{
    appendLog(">> ************** [ END ]: " + name + " ************* ");
}

void LogManager::appFunRunPoint(std::string text) { appendLog("run>: " + text); }

void LogManager::writeHeader()
{
    const std::string banner = "--------------------------- VantorNEW Log " +
                               StringHelper::currTimeStr(0) + "-------------------------";
    const std::string pathLine = "[Process Path]  " + processPath;
    if (logMode == 1) {
        if (!logFile.is_open()) {
            return;
        }
        logFile << "\n\n" << banner << "\n" << pathLine << "\n";
        logFile.flush();
        return;
    }
    if (logMode == 2) {
        std::shared_ptr<Logger> logger = Logger::getInstance();
        logger->log(LogLevel::Info, banner);
        logger->log(LogLevel::Info, pathLine);
    }
}

int LogManager::createFolder()
{
    if (logMode != 1 || FolderHelper::FolderExists(logFolder)) {
        return 0;
    }
    const int made = FolderHelper::createDirFolder(logFolder);
    if (made == -1) {
        std::cout << " Can't create " << logFolder << " folder! 文件夹创建失败" << made << std::endl;
        return -1;
    }
    if (made == 1) {
        std::cout << " Can't create " << logFolder << " folder! 文件夹已存在" << made << std::endl;
    }
    return 0;
}

std::string LogManager::logFileName() { return "db_log" + StringHelper::currTimeStr(3) + ".log"; }

int LogManager::openLogFile()
{
    if (logMode != 1 || writeEnabled != 1) {
        return 0;
    }
    if (logFile.is_open()) {
        return 0;  // opening it again would only fail the open stream
    }
    logFile.open(vtrwin::nativePath(logFolder + "\\" + logFileName()), std::ios::out | std::ios::app);
    return logFile.is_open() ? 0 : 1;
}

int LogManager::closeLogFile()
{
    if (logFile.is_open()) {
        logFile.close();
    }
    return 0;
}

int LogManager::checkAndBakupLogFile()
{
    if (writeEnabled == 0) {
        return 0;
    }
    ++backupCheckCount;
    if (backupCheckCount < kEntriesPerSizeCheck) {
        return 0;
    }
    backupCheckCount = 0;

    const std::string path = logFolder + "\\" + logFileName();
    if (FileHelper::fileSizeByte(path) <= kMaxLogFileBytes) {
        return 0;
    }
    std::string backupPath = path;
    StringHelper::string_replace(backupPath, ".log", "_" + StringHelper::currTimeStr(6) + ".log");
    if (FileHelper::copyFile(path, backupPath) != 0) {
        return -1;
    }

    closeLogFile();
    std::ofstream(vtrwin::nativePath(path), std::ios::out | std::ios::trunc).close();
    openLogFile();
    appendLog(kBackupMarker);
    return -2;
}

int LogManager::cleanLogFolder()
{
    const int limit = StringHelper::string2int(StringHelper::dateTo(-2));
    if (!FolderHelper::FolderExists(logFolder)) {
        return 0;
    }
    const std::vector<std::string> names = FolderHelper::FilesInFolder(logFolder);
    if (names.size() <= kMaxFilesKept) {
        return 0;
    }
    for (const std::string& name : names) {
        // A name too short to hold the date is none of the run log's files.
        if (name.size() < kDatePos + kDateLen) {
            continue;
        }
        if (StringHelper::string2int(name.substr(kDatePos, kDateLen)) < limit) {
            FileHelper::delFile(logFolder + "\\" + name);
        }
    }
    return 0;
}

}  // namespace VantorSpace
