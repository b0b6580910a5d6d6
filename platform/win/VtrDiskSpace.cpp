// GetDiskFreeSpaceExA where the Windows API is absent.
#include "VtrWinApi.h"

#include <sys/statvfs.h>

BOOL GetDiskFreeSpaceExA(const char* dir, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree)
{
    const std::string native = dir == nullptr ? std::string(".") : vtrwin::nativePath(dir);
    if (native.empty() && dir != nullptr && dir[0] != '\0') {
        return FALSE;  // a path without a native form names no file system
    }
    struct statvfs vfs {};
    if (statvfs(native.empty() ? "." : native.c_str(), &vfs) != 0) {
        return FALSE;
    }
    const ULONGLONG unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    if (freeToCaller != nullptr) {
        freeToCaller->QuadPart = ULONGLONG(vfs.f_bavail) * unit;
    }
    if (total != nullptr) {
        total->QuadPart = ULONGLONG(vfs.f_blocks) * unit;
    }
    if (totalFree != nullptr) {
        totalFree->QuadPart = ULONGLONG(vfs.f_bfree) * unit;
    }
    return TRUE;
}
