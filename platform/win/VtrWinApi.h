// The Windows API and C-runtime functions that the system calls. On Windows
// they come from the system headers; elsewhere this folder supplies them.
// Nothing outside this folder tests for the platform.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>
#include <string>
namespace vtrwin {
inline std::string nativePath(const std::string& path) { return path; }
}
#else

#include <cstdint>
#include <string>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int32_t HRESULT;
typedef int BOOL;

#ifndef S_OK
#define S_OK ((HRESULT)0)
#endif
#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005)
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

/// The current local date and time with milliseconds.
void GetLocalTime(SYSTEMTIME* time);

namespace vtrwin {

/// The native form of a Windows path: "\" becomes "/", a leading drive
/// letter "X:" becomes the root, and GBK text becomes UTF-8 for the file
/// system. "C:\tmp\x\" is "/tmp/x/"; a path without a drive stays relative.
std::string nativePath(const std::string& path);

/// GBK (code page 936) text as UTF-8; a byte sequence GBK cannot read
/// becomes "?".
std::string gbkToUtf8(const std::string& text);

/// UTF-8 text as GBK; a character GBK cannot hold becomes "?".
std::string utf8ToGbk(const std::string& text);

}  // namespace vtrwin

#endif
