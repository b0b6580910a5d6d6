// The C runtime's folder, status and file calls (_mkdir, _rmdir, _access,
// _stat64i32, _filelength, _fileno, _fsopen) where the Microsoft runtime is
// absent. Every path is a Windows path, mapped with vtrwin::nativePath.
#include "VtrWinApi.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

int _mkdir(const char* path)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    return mkdir(vtrwin::nativePath(path).c_str(), 0777) == 0 ? 0 : -1;
}

int _rmdir(const char* path)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const std::string native = vtrwin::nativePath(path);
    struct stat own {};
    struct stat target {};
    if (lstat(native.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
        // A link to a folder goes as a folder does on Windows: the link only.
        if (stat(native.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
            return unlink(native.c_str()) == 0 ? 0 : -1;
        }
        errno = ENOTDIR;
        return -1;
    }
    return rmdir(native.c_str()) == 0 ? 0 : -1;
}

int _access(const char* path, int mode)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const int native = (mode & 2 ? W_OK : 0) | (mode & 4 ? R_OK : 0);
    return access(vtrwin::nativePath(path).c_str(), native == 0 ? F_OK : native) == 0 ? 0 : -1;
}

int _stat64i32(const char* path, struct _stat64i32* buffer)
{
    if (path == nullptr || buffer == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // The Microsoft runtime finds nothing under a path that ends in a
    // separator, unless it is a root ("\" or "C:\").
    const size_t len = std::strlen(path);
    if (len > 0 && (path[len - 1] == '\\' || path[len - 1] == '/')) {
        const bool root = len == 1 || (len == 3 && path[1] == ':');
        if (!root) {
            errno = ENOENT;
            return -1;
        }
    }
    struct stat st {};
    if (stat(vtrwin::nativePath(path).c_str(), &st) != 0) {
        return -1;
    }
    if (!S_ISDIR(st.st_mode) && st.st_size > INT32_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    std::memset(buffer, 0, sizeof *buffer);
    // Windows knows folders, files and character devices (and pipes); any
    // other native kind has no kind bits there.
    unsigned short kind = 0;
    if (S_ISDIR(st.st_mode)) {
        kind = _S_IFDIR;
    } else if (S_ISREG(st.st_mode)) {
        kind = _S_IFREG;
    } else if (S_ISCHR(st.st_mode)) {
        kind = _S_IFCHR;
    } else if (S_ISFIFO(st.st_mode)) {
        kind = _S_IFIFO;
    }
    buffer->st_dev = static_cast<unsigned int>(st.st_dev);
    buffer->st_ino = static_cast<unsigned short>(st.st_ino);
    buffer->st_mode = static_cast<unsigned short>(kind | (st.st_mode & 0777));
    buffer->st_nlink = static_cast<short>(st.st_nlink);
    buffer->st_uid = static_cast<short>(st.st_uid);
    buffer->st_gid = static_cast<short>(st.st_gid);
    buffer->st_rdev = static_cast<unsigned int>(st.st_rdev);
    buffer->st_size = S_ISDIR(st.st_mode) ? 0 : static_cast<int32_t>(st.st_size);
    return 0;
}

long _filelength(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return -1;
    }
    if (st.st_size > INT32_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<long>(st.st_size);
}

int _fileno(FILE* stream)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    return fileno(stream);
}

FILE* _fsopen(const char* name, const char* mode, int)
{
    if (name == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* f = std::fopen(vtrwin::nativePath(name).c_str(), mode);
    if (f == nullptr) {
        return nullptr;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        errno = EACCES;
        return nullptr;
    }
    return f;
}
