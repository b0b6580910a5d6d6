// Shared pieces of the file-system stand-ins of this folder: Windows paths
// in the native form and back, and file times in native form.
#pragma once

#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <time.h>

#include "VtrWinApi.h"

namespace vtrwin {
namespace detail {

/// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
const int64_t kUnixEpochTicks = 116444736000000000LL;

inline int64_t ticksOf(const FILETIME& t)
{
    return static_cast<int64_t>((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

inline FILETIME fileTimeOf(int64_t ticks)
{
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(uint64_t(ticks) & 0xFFFFFFFFu);
    t.dwHighDateTime = static_cast<DWORD>(uint64_t(ticks) >> 32);
    return t;
}

inline FILETIME fileTimeOf(const timespec& ts)
{
    return fileTimeOf(int64_t(ts.tv_sec) * 10000000 + ts.tv_nsec / 100 + kUnixEpochTicks);
}

inline timespec timespecOf(const FILETIME& t)
{
    const int64_t unixTicks = ticksOf(t) - kUnixEpochTicks;
    int64_t sec = unixTicks / 10000000;
    int64_t rest = unixTicks % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --sec;
    }
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(sec);
    ts.tv_nsec = static_cast<long>(rest * 100);
    return ts;
}

/// The Windows attributes of a path, judged from its own status and, for a
/// symbolic link, from the status of what it leads to.
inline DWORD attributesOf(const struct stat& own, const struct stat* target)
{
    DWORD attrib = 0;
    const struct stat& st = target != nullptr ? *target : own;
    if (S_ISLNK(own.st_mode)) {
        attrib |= FILE_ATTRIBUTE_REPARSE_POINT;
    }
    if (S_ISDIR(st.st_mode)) {
        attrib |= FILE_ATTRIBUTE_DIRECTORY;
    } else if (!S_ISLNK(own.st_mode)) {
        attrib |= FILE_ATTRIBUTE_ARCHIVE;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        attrib |= FILE_ATTRIBUTE_READONLY;
    }
    return attrib;
}

}  // namespace detail
}  // namespace vtrwin
