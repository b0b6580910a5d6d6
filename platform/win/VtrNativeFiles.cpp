// The native file calls on a POSIX system: paths are UTF-8 and go to the
// system as they are.
#include "VtrNativeFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vtrwin {

std::filesystem::path fsPath(const std::string& native) { return std::filesystem::path(native); }

std::string fromFsPath(const std::filesystem::path& path) { return path.string(); }

std::string sqliteFileName(const std::string& native) { return native; }

std::string sqliteUriPath(const std::string& native) { return native; }

bool pathPresent(const std::string& native)
{
    struct stat st {};
    return ::lstat(native.c_str(), &st) == 0;
}

FileIdentity fileIdentity(const std::string& native)
{
    FileIdentity id;
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0) {
        id.known = true;
        id.volume = static_cast<uint64_t>(st.st_dev);
        id.index = static_cast<uint64_t>(st.st_ino);
        id.size = static_cast<int64_t>(st.st_size);
        id.writtenNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return id;
}

int createNewFile(const std::string& native)
{
    const int fd = ::open(native.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    return 0;
}

int moveNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP && err != EOPNOTSUPP) {
        return err;
    }
    // A file system without that rename: a second name that must be new,
    // then the first name goes.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

int removeFile(const std::string& native) { return ::unlink(native.c_str()) == 0 ? 0 : errno; }

FILE* openForReading(const std::string& native) { return std::fopen(native.c_str(), "rbe"); }

void syncFolder(const std::string& folder)
{
    const char* name = folder.empty() ? "." : folder.c_str();
    const int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

long processId() { return static_cast<long>(::getpid()); }

bool processGone(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return "host";
    }
    return name;
}

}  // namespace vtrwin
