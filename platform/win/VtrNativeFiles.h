// File-system calls on native paths (what vtrwin::nativePath gives) that
// the service library and the common tools need beyond the Windows API and
// the C runtime: the same few operations on either system. On Windows a
// native path is text in the ANSI code page; elsewhere it is UTF-8.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "VtrWinApi.h"

namespace vtrwin {

/// What tells whether a file changed: the identity of the file (volume and
/// index on Windows, device and inode elsewhere), its size and the time of
/// its last write. `known` is false when the path names no file.
struct FileIdentity {
    bool known = false;
    uint64_t volume = 0;
    uint64_t index = 0;
    int64_t size = 0;
    int64_t writtenNs = 0;  ///< in the file system's own unit, never read as a date

    /// The same file, whatever became of its content.
    bool sameFile(const FileIdentity& o) const
    {
        return known && o.known && volume == o.volume && index == o.index;
    }
    bool operator==(const FileIdentity& o) const
    {
        return known == o.known && volume == o.volume && index == o.index && size == o.size &&
               writtenNs == o.writtenNs;
    }
};

/// A native path as std::filesystem takes it (the ANSI text read through
/// the code page on Windows), and back.
std::filesystem::path fsPath(const std::string& native);
std::string fromFsPath(const std::filesystem::path& path);

/// The file name SQLite is given for a native path: SQLite reads names as
/// UTF-8 on either system. On Windows a path too long for the system's
/// plain form (with room for what SQLite adds to the name) is given in its
/// long form ("\\?\C:\..."), which SQLite takes as it is.
std::string sqliteFileName(const std::string& native);

/// The path in a SQLite "file:" URI for a native path, before its
/// percent-encoding: UTF-8 with "/" separators, and on Windows a "/" before
/// a drive letter.
std::string sqliteUriPath(const std::string& native);

/// Whether anything has this name; a symbolic link counts, even a dangling one.
bool pathPresent(const std::string& native);

/// The identity of the file at the path, links followed.
FileIdentity fileIdentity(const std::string& native);

/// Whether `c` separates the names in a native path.
inline bool isSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

/// Creates the new empty file `native`: 0, or the error number (EEXIST when
/// anything has the name already).
int createNewFile(const std::string& native);

/// Gives the file `from` the name `to` unless something has that name: 0,
/// or the error number (EEXIST when `to` exists, which is never replaced).
int moveNoReplace(const std::string& from, const std::string& to);

/// Removes the file `native`: 0, or the error number.
int removeFile(const std::string& native);

/// The file `native` opened for reading in binary (not inherited by programs
/// this process starts); null with errno set when it cannot be opened.
FILE* openForReading(const std::string& native);

/// Makes the names in `folder` ("" the current one) last, where the system
/// needs to be told.
void syncFolder(const std::string& folder);

/// The names in `folder` ("" the current one), "." and ".." left out;
/// empty when it cannot be read.
std::vector<std::string> folderEntries(const std::string& folder);

/// This process's ID, and whether the process `pid` is known to be gone
/// (false while it runs and whenever that cannot be told).
long processId();
bool processGone(long pid);

/// The name of this computer ("host" when it cannot be had).
std::string hostName();

#ifdef _WIN32

namespace detail {
inline std::wstring wideOf(const std::string& text, UINT codePage)
{
    if (text.empty()) {
        return std::wstring();
    }
    const int len = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring wide(len, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &wide[0], len);
    return wide;
}
inline std::string narrowOf(const std::wstring& wide, UINT codePage)
{
    if (wide.empty()) {
        return std::string();
    }
    const int len = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), nullptr, 0,
                                        nullptr, nullptr);
    std::string text(len, '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), &text[0], len, nullptr,
                        nullptr);
    return text;
}
inline int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return EINVAL;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    default:
        return EIO;
    }
}

/// The wide form of a native path that the system's file calls take: as it
/// is while its full path is short, else the long form of the full path,
/// which goes beyond MAX_PATH (SQLite itself takes names of up to about a
/// thousand bytes). Room is kept for what SQLite adds to a database's name
/// ("-journal"). std::filesystem calls (fsPath) keep the plain form.
inline std::wstring widePath(const std::string& native)
{
    std::wstring wide = wideOf(native, CP_ACP);
    if (wide.empty() || wide.compare(0, 4, L"\\\\?\\") == 0) {
        return wide;
    }
    // What counts is the length of the full path: a short relative name in
    // a deep current folder is as long as the two together.
    DWORD len = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(len, L'\0');
    len = len == 0 ? 0 : GetFullPathNameW(wide.c_str(), len, &full[0], nullptr);
    if (len == 0 || len >= full.size() || len < MAX_PATH - 12) {
        return wide;
    }
    full.resize(len);
    if (full.compare(0, 2, L"\\\\") == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
    }
    return L"\\\\?\\" + full;
}
}  // namespace detail

inline std::filesystem::path fsPath(const std::string& native)
{
    return std::filesystem::path(detail::wideOf(native, CP_ACP));
}

inline std::string fromFsPath(const std::filesystem::path& path)
{
    return detail::narrowOf(path.wstring(), CP_ACP);
}

inline std::string sqliteFileName(const std::string& native)
{
    return detail::narrowOf(detail::widePath(native), CP_UTF8);
}

inline std::string sqliteUriPath(const std::string& native)
{
    std::string path = detail::narrowOf(detail::wideOf(native, CP_ACP), CP_UTF8);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.size() >= 2 && path[1] == ':') {
        path = "/" + path;
    } else if (path.compare(0, 2, "//") == 0) {
        path = "//" + path;  // a share: "file:////server/share/x.db", no authority
    }
    return path;
}

inline bool pathPresent(const std::string& native)
{
    return GetFileAttributesW(detail::widePath(native).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline FileIdentity fileIdentity(const std::string& native)
{
    FileIdentity id;
    HANDLE h = CreateFileW(detail::widePath(native).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return id;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
        id.known = true;
        id.volume = info.dwVolumeSerialNumber;
        id.index = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        id.size = int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
        id.writtenNs = int64_t((uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                               info.ftLastWriteTime.dwLowDateTime);
    }
    CloseHandle(h);
    return id;
}

inline int createNewFile(const std::string& native)
{
    HANDLE h = CreateFileW(detail::widePath(native).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return detail::errnoOf(GetLastError());
    }
    CloseHandle(h);
    return 0;
}

inline int moveNoReplace(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    if (MoveFileExW(detail::widePath(from).c_str(), detail::widePath(to).c_str(),
                    MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    return detail::errnoOf(GetLastError());
}

inline int removeFile(const std::string& native)
{
    if (DeleteFileW(detail::widePath(native).c_str())) {
        return 0;
    }
    return detail::errnoOf(GetLastError());
}

inline FILE* openForReading(const std::string& native)
{
    return _wfopen(detail::widePath(native).c_str(), L"rbN");
}

inline void syncFolder(const std::string&)
{
    // NTFS keeps its names in its own journal: a folder needs no flush.
}

inline std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    std::string pattern = folder;
    if (!pattern.empty() && !isSeparator(pattern.back())) {
        pattern += '\\';
    }
    pattern += '*';
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(detail::widePath(pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = detail::narrowOf(data.cFileName, CP_ACP);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return names;
}

inline long processId() { return static_cast<long>(GetCurrentProcessId()); }

inline bool processGone(long pid)
{
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (h == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no process has that ID
    }
    const bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
}

inline std::string hostName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size)) {
        return "host";
    }
    return std::string(name, size);
}

#endif

}  // namespace vtrwin
