// FindFirstFileA / FindClose where the Windows API is absent: the entry of
// one path.
#include "VtrWinApi.h"

#include <cstring>

#include <sys/stat.h>

#include "VtrNativeFs.h"

namespace {

/// What a find handle points to; there is nothing to walk on to here.
struct FindState {
    int unused = 0;
};

}  // namespace

HANDLE FindFirstFileA(const char* name, WIN32_FIND_DATAA* data)
{
    if (name == nullptr || data == nullptr || name[0] == '\0') {
        return INVALID_HANDLE_VALUE;
    }
    const std::string windows = name;
    const char last = windows.back();
    if (last == '\\' || last == '/') {
        return INVALID_HANDLE_VALUE;  // Windows finds no entry named ""
    }
    const std::string native = vtrwin::nativePath(windows);
    struct stat own {};
    struct stat target {};
    if (lstat(native.c_str(), &own) != 0 || stat(native.c_str(), &target) != 0) {
        return INVALID_HANDLE_VALUE;
    }
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = vtrwin::detail::attributesOf(own, &target);
    data->ftCreationTime = vtrwin::detail::fileTimeOf(target.st_ctim);
    data->ftLastAccessTime = vtrwin::detail::fileTimeOf(target.st_atim);
    data->ftLastWriteTime = vtrwin::detail::fileTimeOf(target.st_mtim);
    const uint64_t size = S_ISDIR(target.st_mode) ? 0 : uint64_t(target.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);

    const size_t slash = native.find_last_of('/');
    const std::string base = vtrwin::utf8ToGbk(slash == std::string::npos ? native : native.substr(slash + 1));
    std::strncpy(data->cFileName, base.c_str(), MAX_PATH - 1);
    return new FindState;
}

BOOL FindClose(HANDLE find)
{
    if (find == nullptr || find == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    delete static_cast<FindState*>(find);
    return TRUE;
}
