// The Windows API and C-runtime functions that the system calls. On Windows
// they come from the system headers; elsewhere this folder supplies them.
// Nothing outside this folder tests for the platform.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>
#include <locale.h>
#include <stdlib.h>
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
#include <locale.h>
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
