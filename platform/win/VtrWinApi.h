// The Windows API and C-runtime functions that the system calls. On Windows
// they come from the system headers; elsewhere this folder supplies them.
// Nothing outside this folder tests for the platform.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>
#include <direct.h>
#include <io.h>
#include <locale.h>
#include <share.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <string>
namespace vtrwin {
inline std::string nativePath(const std::string& path) { return path; }

namespace detail {
/// `text` from code page `from` to code page `to`, through UTF-16.
inline std::string convertCodePage(const std::string& text, UINT from, UINT to)
{
    if (text.empty()) {
        return "";
    }
    const int wideLen = MultiByteToWideChar(from, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring wide(wideLen, L'\0');
    MultiByteToWideChar(from, 0, text.data(), (int)text.size(), &wide[0], wideLen);
    const int len = WideCharToMultiByte(to, 0, wide.data(), wideLen, nullptr, 0, nullptr, nullptr);
    std::string out(len, '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideLen, &out[0], len, nullptr, nullptr);
    return out;
}
}  // namespace detail

inline std::string gbkToUtf8(const std::string& text) { return detail::convertCodePage(text, 936, CP_UTF8); }
inline std::string utf8ToGbk(const std::string& text) { return detail::convertCodePage(text, CP_UTF8, 936); }
}  // namespace vtrwin
#else

#include <cstdint>
#include <cstdio>
#include <locale.h>
#include <string>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int32_t HRESULT;
typedef int BOOL;
typedef unsigned int UINT;
typedef uint64_t ULONGLONG;
typedef char16_t WCHAR;  ///< one UTF-16 code unit, as on Windows
typedef void* HANDLE;
typedef HANDLE HMODULE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

#ifndef S_OK
#define S_OK ((HRESULT)0)
#endif
#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG ((HRESULT)0x80070057)
#endif

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;

typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME;

/// A new random (version 4) GUID; E_FAIL when no random bytes can be had.
HRESULT CoCreateGuid(GUID* guid);

/// The current local date and time with milliseconds; wDayOfWeek counts
/// from Sunday = 0.
void GetLocalTime(SYSTEMTIME* time);

/// A locale object of the C runtime, for conversions that must not follow
/// the process-wide locale.
typedef locale_t _locale_t;

/// A new locale object for `category` (LC_ALL, LC_NUMERIC, ...) of the
/// locale named `name` ("C" for the classic one); null when there is none
/// of that name. Freed with _free_locale.
_locale_t _create_locale(int category, const char* name);

/// Frees a locale object of _create_locale; null is ignored.
void _free_locale(_locale_t locale);

/// strtod under the given locale instead of the process-wide one.
double _strtod_l(const char* text, char** end, _locale_t locale);

// --- code pages -------------------------------------------------------------

#define CP_ACP 0      ///< the ANSI code page, GBK (936) here
#define CP_UTF8 65001

/// `inLen` bytes of `in` (-1: up to and with its terminating zero) in code
/// page `codePage` (CP_ACP, 936 or CP_UTF8) as UTF-16 into `out`. With
/// `outLen` 0 only the number of code units needed is returned; else the
/// number written, or 0 (nothing written) when they do not fit. Bytes that
/// cannot be read become "?" from GBK and U+FFFD from UTF-8. `flags` are
/// ignored. 0 for an unknown code page or an empty or null input.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* in, int inLen, WCHAR* out,
                        int outLen);

/// `inLen` UTF-16 units of `in` (-1: up to and with its terminating zero)
/// into code page `codePage`, measured or written as MultiByteToWideChar
/// does. A character the code page cannot hold becomes the first character
/// of `defaultChar`, or "?" when that is null (U+FFFD for UTF-8), and then
/// sets `*usedDefault` when that is given.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* in, int inLen, char* out,
                        int outLen, const char* defaultChar, BOOL* usedDefault);

// --- module, disk, file times -------------------------------------------------

/// Full path of the executable in Windows form ("C:" for the root, "\" as
/// separator, GBK), zero-terminated and cut to `size` - 1 characters. The
/// length copied, `size` when cut, 0 for a module other than null.
DWORD GetModuleFileNameA(HMODULE module, char* buf, DWORD size);

typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER;

/// Bytes free to the caller, in total, and free in total on the file system
/// that holds `dir` (every drive letter stands for the root file system);
/// null pointers are not filled. FALSE when the path does not exist.
BOOL GetDiskFreeSpaceExA(const char* dir, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree);

/// 100-nanosecond intervals since 1601-01-01.
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME;

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400  ///< a symbolic link here

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;  ///< the status-change time here
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
} WIN32_FIND_DATAA;

/// The entry of the one path `name` (no wildcards here; links followed).
/// INVALID_HANDLE_VALUE when it does not exist or ends in a separator.
/// Close the handle with FindClose.
HANDLE FindFirstFileA(const char* name, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);

/// UTC to local file time and back, with the current offset of the local
/// time zone, as Windows does.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);

/// A file time to DOS date and time (two-second steps); FALSE outside 1980
/// to 2107.
BOOL FileTimeToDosDateTime(const FILETIME* time, WORD* dosDate, WORD* dosTime);
/// DOS date and time to a file time; FALSE for an impossible date or time.
BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, FILETIME* time);

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define OPEN_EXISTING 3
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

/// Opens an existing file (OPEN_EXISTING is the only disposition here) for
/// the access asked; a folder only with FILE_FLAG_BACKUP_SEMANTICS. Sharing
/// and security are ignored. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
/// Sets the times given (null: kept) of an open file; the creation time
/// cannot be set here and is ignored.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);
BOOL CloseHandle(HANDLE handle);

// --- C runtime: listings, folders, status, files --------------------------------

#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

typedef uint32_t _fsize_t;

/// One entry of a listing. `attrib` holds the file attributes as Windows
/// gives them (a symbolic link has FILE_ATTRIBUTE_REPARSE_POINT, with
/// _A_SUBDIR when it leads to a folder, and size 0); the name is GBK.
struct _finddata64i32_t {
    unsigned attrib;
    int64_t time_create;
    int64_t time_access;
    int64_t time_write;
    _fsize_t size;  ///< the low 32 bits of the size
    char name[260];
};

/// Lists the entries of the folder of `pattern` whose name matches its last
/// part ("*" and "*.*" match every name, "." and ".." included). The first
/// entry goes into `info`; -1 when the folder cannot be read or nothing
/// matches. Close the handle with _findclose.
intptr_t _findfirst64i32(const char* pattern, struct _finddata64i32_t* info);
/// The next entry: 0, or -1 when there is none.
int _findnext64i32(intptr_t handle, struct _finddata64i32_t* info);
int _findclose(intptr_t handle);

int _mkdir(const char* path);   ///< one folder; 0 or -1
/// Removes an empty folder, or a symbolic link to a folder (the link only),
/// as Windows does; 0 or -1.
int _rmdir(const char* path);
int _access(const char* path, int mode);  ///< 0 exists, 2 write, 4 read; 0 or -1

#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFCHR 0x2000
#define _S_IFIFO 0x1000
#define _S_IFREG 0x8000

/// Status of a path (links followed). The times are left out here: the
/// system does not read them, and the C library's names for them are macros.
struct _stat64i32 {
    unsigned int st_dev;
    unsigned short st_ino;
    unsigned short st_mode;  ///< one of _S_IFDIR, _S_IFREG, _S_IFCHR, _S_IFIFO (or none), permissions
    short st_nlink;
    short st_uid;
    short st_gid;
    unsigned int st_rdev;
    int32_t st_size;
};
/// 0 or -1; -1 (EOVERFLOW) also for a file of 2 GiB or more, as the
/// 32-bit size cannot hold it.
int _stat64i32(const char* path, struct _stat64i32* buffer);

/// Length of the open file `fd`; -1 on failure or at 2 GiB and more.
long _filelength(int fd);
int _fileno(FILE* stream);

#define _SH_DENYNO 0x40

/// fopen of a Windows path; sharing is always allowed here. A folder cannot
/// be opened (EACCES), as on Windows.
FILE* _fsopen(const char* name, const char* mode, int shareFlag);

namespace vtrwin {

/// The native form of a Windows path: "\" becomes "/", a leading drive
/// letter "X:" becomes the root, and GBK text becomes UTF-8 for the file
/// system. "C:\tmp\x\" is "/tmp/x/"; a path without a drive stays relative.
/// A path is mapped exactly or not at all: one that holds a NUL byte or a
/// byte sequence GBK cannot read comes back as "", which names no file, so
/// that every file call on it fails.
std::string nativePath(const std::string& path);

/// GBK (code page 936) text as UTF-8; a byte sequence GBK cannot read
/// becomes "?".
std::string gbkToUtf8(const std::string& text);

/// UTF-8 text as GBK; a character GBK cannot hold becomes "?".
std::string utf8ToGbk(const std::string& text);

}  // namespace vtrwin

#endif

namespace vtrwin {

/// Whether `text` holds a NUL byte. The C calls read a path or name only up
/// to that byte while the string goes on after it, so such a text would
/// name something other than it says: it is refused wherever it comes in.
inline bool hasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace vtrwin
