// The C runtime's folder listings (_findfirst64i32, _findnext64i32,
// _findclose) where the Microsoft runtime is absent. A listing takes its
// entries when it starts, so deleting entries while walking it is safe.
#include "VtrWinApi.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "VtrNativeFs.h"

namespace {

/// What a listing handle points to.
struct Listing {
    std::vector<_finddata64i32_t> entries;
    size_t next = 0;
};

/// Whether `name` matches the last part of a listing pattern; "*" and the
/// classic "*.*" match every name, as on Windows.
bool matches(const std::string& pattern, const char* name)
{
    if (pattern == "*" || pattern == "*.*") {
        return true;
    }
    return fnmatch(pattern.c_str(), name, FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

/// The listing entry of `name` in the native folder `dir`; false when the
/// entry went away meanwhile.
bool entryOf(const std::string& dir, const char* name, _finddata64i32_t& entry)
{
    const std::string path = dir == "/" ? "/" + std::string(name) : dir + "/" + name;
    struct stat own {};
    if (lstat(path.c_str(), &own) != 0) {
        return false;
    }
    struct stat target {};
    const bool isLink = S_ISLNK(own.st_mode);
    const bool hasTarget = isLink && stat(path.c_str(), &target) == 0;
    const struct stat& st = hasTarget ? target : own;

    std::memset(&entry, 0, sizeof entry);
    entry.attrib = vtrwin::detail::attributesOf(own, hasTarget ? &target : nullptr);
    entry.time_create = st.st_ctim.tv_sec;
    entry.time_access = st.st_atim.tv_sec;
    entry.time_write = st.st_mtim.tv_sec;
    // A link is an entry of its own, of size 0, as Windows lists it.
    if (!isLink && !S_ISDIR(own.st_mode)) {
        entry.size = static_cast<_fsize_t>(uint64_t(own.st_size) & 0xFFFFFFFFu);
    }
    const std::string gbk = vtrwin::utf8ToGbk(name);
    std::strncpy(entry.name, gbk.c_str(), sizeof entry.name - 1);
    return true;
}

}  // namespace

intptr_t _findfirst64i32(const char* pattern, struct _finddata64i32_t* info)
{
    if (pattern == nullptr || info == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const std::string native = vtrwin::nativePath(pattern);
    if (native.empty()) {
        errno = ENOENT;  // nothing to list, or no native form
        return -1;
    }
    const size_t slash = native.find_last_of('/');
    std::string dir = ".";
    std::string namePattern = native;
    if (slash != std::string::npos) {
        dir = slash == 0 ? "/" : native.substr(0, slash);
        namePattern = native.substr(slash + 1);
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        errno = ENOENT;
        return -1;
    }
    Listing* listing = new Listing;
    while (const dirent* e = readdir(d)) {
        _finddata64i32_t entry;
        if (matches(namePattern, e->d_name) && entryOf(dir, e->d_name, entry)) {
            listing->entries.push_back(entry);
        }
    }
    closedir(d);
    if (listing->entries.empty()) {
        delete listing;
        errno = ENOENT;
        return -1;
    }
    *info = listing->entries[0];
    listing->next = 1;
    return reinterpret_cast<intptr_t>(listing);
}

int _findnext64i32(intptr_t handle, struct _finddata64i32_t* info)
{
    if (handle == -1 || handle == 0 || info == nullptr) {
        errno = EINVAL;
        return -1;
    }
    Listing* listing = reinterpret_cast<Listing*>(handle);
    if (listing->next >= listing->entries.size()) {
        errno = ENOENT;
        return -1;
    }
    *info = listing->entries[listing->next++];
    return 0;
}

int _findclose(intptr_t handle)
{
    if (handle == -1 || handle == 0) {
        errno = EINVAL;
        return -1;
    }
    delete reinterpret_cast<Listing*>(handle);
    return 0;
}
