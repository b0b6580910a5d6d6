#include "FolderHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "FileHelper.h"
#include "StringHelper.h"
#include "VtrNativeFiles.h"
#include "VtrWinApi.h"

namespace VantorSpace {

namespace {

/// One folder listing of the C runtime, closed when the object goes.
class FolderListing {
public:
    explicit FolderListing(const std::string& pattern)
        : _handle(_findfirst64i32(pattern.c_str(), &_entry))
    {
    }
    ~FolderListing() { close(); }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool ok() const { return _handle != -1; }  ///< the listing started
    const _finddata64i32_t& entry() const { return _entry; }
    bool next() { return _findnext64i32(_handle, &_entry) == 0; }  ///< false at the end
    void close()
    {
        if (_handle != -1) {
            _findclose(_handle);
            _handle = -1;
        }
    }

    bool isFolder() const { return (_entry.attrib & _A_SUBDIR) != 0; }
    /// A symbolic link: one entry, never followed.
    bool isLink() const { return (_entry.attrib & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    bool isDots() const
    {
        const std::string name = _entry.name;
        return name == "." || name == "..";
    }

private:
    _finddata64i32_t _entry;
    intptr_t _handle;  ///< -1 when closed or never started
};

/// Whether the path names nothing at all (empty, or blanks only).
bool namesNothing(std::string path)
{
    StringHelper::TrimSpace(path);
    return path.empty();
}

/// The sub-folders of `folder` (which ends in "\"): name and whether it is
/// a link.
std::vector<std::pair<std::string, bool>> subFolders(const std::string& folder)
{
    std::vector<std::pair<std::string, bool>> found;
    FolderListing listing(folder + "*.*");
    if (!listing.ok()) {
        return found;
    }
    do {
        if (listing.isFolder() && !listing.isDots()) {
            found.emplace_back(listing.entry().name, listing.isLink());
        }
    } while (listing.next());
    return found;
}

/// The absolute form of a path with every link of its existing part
/// resolved, as its list of names.
std::vector<std::string> resolvedNames(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(vtrwin::fsPath(vtrwin::nativePath(path)), ec);
    if (!ec) {
        const fs::path canonical = fs::weakly_canonical(p, ec);
        p = ec ? p.lexically_normal() : canonical;
    }
    std::vector<std::string> names;
    for (const fs::path& part : p.lexically_normal()) {
        if (!part.empty()) {
            names.push_back(vtrwin::fromFsPath(part));
        }
    }
    return names;
}

/// Whether `target` is `source` or lies inside it, once resolved. The
/// existing folders on the target's way are also asked whether they are the
/// source itself, so that no other spelling of its name (letters in another
/// case where the file system ignores case, a link) passes.
bool insideOrSame(const std::string& source, const std::string& target)
{
    const std::vector<std::string> s = resolvedNames(source);
    const std::vector<std::string> t = resolvedNames(target);
    if (t.size() >= s.size() && std::equal(s.begin(), s.end(), t.begin())) {
        return true;
    }
    namespace fs = std::filesystem;
    const fs::path from = vtrwin::fsPath(vtrwin::nativePath(source));
    std::error_code ec;
    fs::path way = fs::absolute(vtrwin::fsPath(vtrwin::nativePath(target)), ec);
    if (ec) {
        return false;
    }
    way = fs::weakly_canonical(way, ec);
    if (ec) {
        return false;
    }
    for (fs::path p = way.lexically_normal();; p = p.parent_path()) {
        if (fs::equivalent(p, from, ec) && !ec) {
            return true;
        }
        if (!p.has_relative_path() || p == p.parent_path()) {
            return false;
        }
    }
}

/// Makes `target` a link with the same target text as the link `source`;
/// a link already at `target` is replaced.
bool copyLink(const std::string& source, const std::string& target)
{
    namespace fs = std::filesystem;
    const fs::path from = vtrwin::fsPath(vtrwin::nativePath(source));
    const fs::path to = vtrwin::fsPath(vtrwin::nativePath(target));
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(to, ec))) {
        fs::remove(to, ec);
    }
    fs::copy_symlink(from, to, ec);
    return !ec;
}

}  // namespace

bool FolderHelper::FolderExists(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return false;
    }
    std::string trimmed = path;
    StringHelper::TrimSpace(trimmed);
    if (trimmed.size() < 3) {
        return false;
    }
    if (path.size() >= 2 && path.back() == '\\' && path[path.size() - 2] != ':') {
        path.pop_back();
    }
    struct _stat64i32 st;
    return _stat64i32(path.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR) != 0;
}

int FolderHelper::createDirFolder(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return -1;
    }
    if (FolderExists(path)) {
        return 1;
    }
    return _mkdir(path.c_str()) == 0 ? 0 : -1;
}

bool FolderHelper::createDirs(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return false;
    }
    if (FolderExists(path)) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(vtrwin::fsPath(vtrwin::nativePath(path)), ec);
    return FolderExists(path);
}

std::vector<std::string> FolderHelper::FilesInFolder(std::string folder)
{
    std::vector<std::string> names;
    std::string trimmed = folder;
    StringHelper::TrimSpace(trimmed);
    if (trimmed.size() < 3 || vtrwin::hasNul(folder)) {
        return names;
    }
    if (folder.back() != '\\') {
        folder += '\\';
    }
    FolderListing listing(folder + "*.*");
    if (!listing.ok()) {
        return names;
    }
    do {
        if (!listing.isFolder()) {
            names.push_back(listing.entry().name);
        }
    } while (listing.next());
    return names;
}

std::vector<std::string> FolderHelper::SubFolderNames(std::string folder)
{
    std::vector<std::string> names;
    if (folder.empty() || vtrwin::hasNul(folder)) {
        return names;
    }
    if (folder.back() != '\\') {
        folder += '\\';
    }
    for (const auto& sub : subFolders(folder)) {
        names.push_back(sub.first);
    }
    return names;
}

void FolderHelper::SubFolderPathsR(std::string folder, std::vector<std::string>& paths)
{
    // With a NUL byte the listing would read the path only up to it while
    // the joined paths grow after it: the walk would never end.
    if (folder.empty() || vtrwin::hasNul(folder)) {
        return;
    }
    const std::string listed = folder.back() == '\\' ? folder : folder + "\\";
    for (const auto& sub : subFolders(listed)) {
        const std::string path = folder + "\\" + sub.first;
        paths.push_back(path);
        if (!sub.second) {
            SubFolderPathsR(path, paths);
        }
    }
}

int FolderHelper::DelDir(std::string& folder)
{
    int sum = 0;
    std::string dir = folder;
    folderPathStrNormalize(dir);
    const auto cannotList = [&dir] {
        std::printf("%sread first file fail! Maybe this file doesn't exist!\n", dir.c_str());
        return 1;
    };
    // An empty path would come out as the root; it names no folder at all.
    // With a NUL byte the calls would read only the part before it.
    if (namesNothing(folder) || vtrwin::hasNul(folder)) {
        return cannotList();
    }
    FolderListing listing(dir + "*.*");
    if (!listing.ok()) {
        return cannotList();
    }
    do {
        const std::string name = listing.entry().name;
        std::string path = dir + "\\" + name;
        if (listing.isFolder()) {
            if (listing.isDots()) {
                continue;
            }
            if (listing.isLink()) {
                // The link goes, never what it leads to.
                std::string shown = path;
                folderPathStrNormalize(shown);
                sum += _rmdir(path.c_str()) == 0 ? 0 : -1;
                std::printf("删除目录: %s\n", shown.c_str());
                continue;
            }
            sum += DelDir(path);
            continue;
        }
        std::printf("删除文件: %s\n", path.c_str());
        sum += std::remove(vtrwin::nativePath(path).c_str()) == 0 ? 0 : -1;
    } while (listing.next());
    listing.close();

    sum += _rmdir(dir.c_str()) == 0 ? 0 : -1;
    std::printf("删除目录: %s\n", dir.c_str());
    return sum;
}

int FolderHelper::copyDir(std::string source, std::string target)
{
    // Empty paths would come out as the root: an empty target is refused,
    // an empty source is no folder to list.
    if (namesNothing(target) || vtrwin::hasNul(target)) {
        return 11;
    }
    if (namesNothing(source) || vtrwin::hasNul(source)) {
        return 3;
    }
    if (insideOrSame(source, target)) {
        return 11;
    }
    _mkdir(target.c_str());

    FolderListing listing(source + "\\*.*");
    if (!listing.ok()) {
        return 3;
    }
    do {
        const std::string name = listing.entry().name;
        const std::string from = source + "\\" + name;
        const std::string to = target + "\\" + name;
        if (listing.isLink()) {
            if (!copyLink(from, to)) {
                return 1;
            }
            continue;
        }
        if (listing.isFolder()) {
            if (listing.isDots()) {
                continue;
            }
            if (copyDir(from, to) != 0) {
                return 2;
            }
            continue;
        }
        if (FileHelper::copyFile(from, to) != 0) {
            return 1;
        }
    } while (listing.next());
    return 0;
}

void FolderHelper::folderPathStrNormalize(std::string& path)
{
    StringHelper::string_replace(path, "/", "\\");
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    while (path.find("\\\\") != std::string::npos) {
        StringHelper::string_replace(path, "\\\\", "\\");
    }
}

std::string FolderHelper::folderPathFromFileFullPathStr(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return "";
    }
    StringHelper::string_replace(path, "/", "\\");
    // A path without a name part is its own folder part.
    if (path.empty() || path.back() == '\\') {
        return path;
    }
    const std::vector<std::string> pieces = StringHelper::splitString(path, "\\");
    return path.substr(0, path.size() - pieces.back().size());
}

std::string FolderHelper::folderPathFromFullPath(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return "";
    }
    switch (StringHelper::pathType(path)) {
    case 0:
        return path;
    case 1:
        return folderPathFromFileFullPathStr(path);
    default:
        return "";
    }
}

}  // namespace VantorSpace
