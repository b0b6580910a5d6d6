#include "DiskHelper.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "FileHelper.h"
#include "StringHelper.h"
#include "VtrWinApi.h"

namespace VantorSpace {

void DiskHelper::CheckProcess(std::string& path, std::string& name)
{
    char buf[260] = {0};
    GetModuleFileNameA(nullptr, buf, sizeof buf);
    path = buf;
    const size_t slash = path.rfind('\\');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int DiskHelper::fileSizeByte(std::string path) { return FileHelper::fileSizeByte(path); }

int DiskHelper::folderSizeK(std::string folder, double& sum)
{
    std::string trimmed = folder;
    StringHelper::TrimSpace(trimmed);
    if (trimmed.size() < 3 || vtrwin::hasNul(folder)) {
        return 1;
    }
    if (folder.back() != '\\') {
        folder += '\\';
    }
    // Counted wider than the listing's 32-bit sizes, so that a folder's
    // files may together pass 4 GiB.
    uint64_t bytes = 0;
    _finddata64i32_t entry;
    const intptr_t handle = _findfirst64i32((folder + "*.*").c_str(), &entry);
    if (handle != -1) {
        do {
            const std::string name = entry.name;
            const bool isLink = (entry.attrib & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if ((entry.attrib & _A_SUBDIR) != 0 && !isLink) {
                if (name != "." && name != "..") {
                    folderSizeK(folder + name, sum);
                }
                continue;
            }
            bytes += entry.size;  // a link is one entry, not what it leads to
        } while (_findnext64i32(handle, &entry) == 0);
        _findclose(handle);
    }
    sum += static_cast<double>(bytes) / 1024.0;
    return 0;
}

double DiskHelper::getDiskFreeSpaceK(std::string drive)
{
    if (vtrwin::hasNul(drive)) {
        return -1.0;
    }
    ULARGE_INTEGER freeToCaller;
    ULARGE_INTEGER total;
    ULARGE_INTEGER totalFree;
    if (!GetDiskFreeSpaceExA((drive + ":").c_str(), &freeToCaller, &total, &totalFree)) {
        return -1.0;
    }
    return static_cast<double>(totalFree.QuadPart) / 1024.0;
}

ResultMsg DiskHelper::isDiskEnough(std::string path, double needK)
{
    ResultMsg result;
    const std::vector<std::string> pieces = StringHelper::splitString(path, ":");
    if (pieces.size() < 2 || vtrwin::hasNul(path)) {
        result.rCode = 1;
        result.rMsg = "路径格式不正确!";
        return result;
    }
    const std::string drive = pieces[0];
    const double freeK = getDiskFreeSpaceK(drive);
    if (needK > freeK) {
        result.rCode = 1;
        result.rMsg = drive + "盘(目标磁盘)空间不够. 目标磁盘剩余：" +
                      StringHelper::doubleTostring(freeK) + "k";
    }
    return result;
}

ResultMsg DiskHelper::isDiskEnough(std::string source, std::string target)
{
    double sizeK = 0.0;
    if (pathType_Existed(source).rCode == 1) {
        sizeK = fileSizeByte(source) / 1024.0;
    } else if (pathType_Existed(source).rCode == 0) {
        folderSizeK(source, sizeK);
    } else {
        ResultMsg result;
        result.rCode = 1;
        result.rMsg = "路径不合理";
        return result;
    }
    return isDiskEnough(target, sizeK);
}

ResultMsg DiskHelper::pathType(std::string path)
{
    ResultMsg result;
    StringHelper::string_replace(path, "/", "\\");
    if (StringHelper::splitString(path, ":").size() != 2 || vtrwin::hasNul(path)) {
        result.rCode = -1;
        result.rMsg = "路径格式错误";
        return result;
    }
    const std::vector<std::string> dotted = StringHelper::splitString(path, ".");
    if (dotted.size() < 2) {
        result.rMsg = "folder";
        return result;
    }
    if (StringHelper::splitString(dotted.back(), "\\").size() < 2) {
        result.rCode = 1;
        result.rMsg = "file";
    } else {
        result.rMsg = "folder";
    }
    return result;
}

ResultMsg DiskHelper::pathType_Existed(std::string path)
{
    ResultMsg result;
    if (vtrwin::hasNul(path)) {
        std::printf("error, doesn't exist\n");
        result.rCode = -1;
        return result;
    }
    struct _stat64i32 st;
    if (_stat64i32(path.c_str(), &st) == 0) {
        if ((st.st_mode & _S_IFDIR) != 0) {
            std::printf("it's a folder\n");
            result.rCode = 0;
        } else if ((st.st_mode & _S_IFREG) != 0) {
            std::printf("it's a file\n");
            result.rCode = 1;
        } else {
            std::printf("not file not directory\n");
            result.rCode = 2;
        }
        return result;
    }
    const bool exists = _access(path.c_str(), 0) == 0;
    const int kind = exists ? pathType(path).rCode : -1;
    if (exists && kind == 1) {
        std::printf("it's a file2\n");
        result.rCode = 1;
    } else if (exists && kind == 0) {
        std::printf("it's a folder2\n");
        result.rCode = 0;
    } else {
        std::printf("error, doesn't exist\n");
        result.rCode = -1;
    }
    return result;
}

}  // namespace VantorSpace
