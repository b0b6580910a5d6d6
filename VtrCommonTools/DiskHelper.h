// Common tools: static disk helpers — the host executable, file and folder
// sizes, free disk space and path kinds.
#pragma once

#include <string>

#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

/// Static helpers only; the class holds no data. The members that return a
/// ResultMsg answer with its rCode, not only with success or failure.
class ZUM DiskHelper {
public:

    /// Full path of the host executable into `path`, its file name (the
    /// part after the last "\") into `name`.
    static void CheckProcess(std::string& path, std::string& name);

    /// As FileHelper::fileSizeByte.
    static int fileSizeByte(std::string path);

    /// Adds the size in KiB of every file of the tree `folder` to `sum`
    /// (links count as one entry and are not followed). 1, with `sum`
    /// untouched, for a path shorter than 3 characters once trimmed; else 0,
    /// also for a missing folder.
    static int folderSizeK(std::string folder, double& sum);

    /// Free KiB of the drive named without its colon ("C"); -1.0 on failure.
    static double getDiskFreeSpaceK(std::string drive);

    /// rCode 0 when the drive of `path` has `needK` KiB free; else 1 with
    /// the reason in rMsg.
    static ResultMsg isDiskEnough(std::string path, double needK);

    /// rCode 0 when the drive of `target` has room for the file or folder
    /// `source`; else 1 with the reason in rMsg.
    static ResultMsg isDiskEnough(std::string source, std::string target);

    /// Kind judged from the text alone: rCode 1 "file", 0 "folder", -1 for
    /// a path that is not one drive and a rest.
    static ResultMsg pathType(std::string path);

    /// Kind on disk, as one line on standard output: rCode 0 folder, 1 file,
    /// 2 neither, -1 missing; rMsg stays "".
    static ResultMsg pathType_Existed(std::string path);
};

}  // namespace VantorSpace
