// CreateFileA / SetFileTime / CloseHandle where the Windows API is absent:
// enough to open an existing file or folder and set its times.
#include "VtrWinApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VtrNativeFs.h"

namespace {

/// What a file handle points to: the open descriptor.
struct FileState {
    int fd;
};

}  // namespace

HANDLE CreateFileA(const char* name, DWORD access, DWORD, void*, DWORD disposition, DWORD flags,
                   HANDLE)
{
    if (name == nullptr || disposition != OPEN_EXISTING) {
        return INVALID_HANDLE_VALUE;
    }
    const std::string native = vtrwin::nativePath(name);
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) {
        return INVALID_HANDLE_VALUE;
    }
    int mode = O_RDONLY;
    if (S_ISDIR(st.st_mode)) {
        // A folder opens only with backup semantics, and natively only for
        // reading; its times can still be set by its owner.
        if ((flags & FILE_FLAG_BACKUP_SEMANTICS) == 0) {
            return INVALID_HANDLE_VALUE;
        }
        mode = O_RDONLY | O_DIRECTORY;
    } else if ((access & GENERIC_WRITE) != 0) {
        mode = (access & GENERIC_READ) != 0 ? O_RDWR : O_WRONLY;
    }
    // Never wait on a device or pipe, never make it the controlling terminal.
    const int fd = open(native.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return INVALID_HANDLE_VALUE;
    }
    return new FileState{fd};
}

BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* lastAccess,
                 const FILETIME* lastWrite)
{
    if (file == nullptr || file == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    if (lastAccess != nullptr) {
        times[0] = vtrwin::detail::timespecOf(*lastAccess);
    }
    if (lastWrite != nullptr) {
        times[1] = vtrwin::detail::timespecOf(*lastWrite);
    }
    return futimens(static_cast<FileState*>(file)->fd, times) == 0 ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    FileState* state = static_cast<FileState*>(handle);
    const int rc = close(state->fd);
    delete state;
    return rc == 0 ? TRUE : FALSE;
}
