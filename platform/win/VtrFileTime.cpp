// File-time conversions where the Windows API is absent: UTC and local file
// times, DOS date and time.
#include "VtrWinApi.h"

#include <cstdint>
#include <ctime>

#include "VtrCalendar.h"
#include "VtrNativeFs.h"

namespace {

const int64_t kTicksPerSecond = 10000000;

/// The current offset of local time from UTC in seconds.
int64_t currentBias()
{
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

/// `a` / `b` rounded towards minus infinity (`b` > 0).
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return a % b < 0 ? q - 1 : q;
}

using vtrwin::civilFromDays;
using vtrwin::daysFromCivil;

unsigned daysInMonth(int64_t y, unsigned m)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

BOOL shift(const FILETIME* in, FILETIME* out, int64_t seconds)
{
    if (in == nullptr || out == nullptr) {
        return FALSE;
    }
    const int64_t ticks = vtrwin::detail::ticksOf(*in);
    const int64_t delta = seconds * kTicksPerSecond;
    if (ticks < 0 || (delta < 0 && ticks < -delta) || (delta > 0 && ticks > INT64_MAX - delta)) {
        return FALSE;
    }
    *out = vtrwin::detail::fileTimeOf(ticks + delta);
    return TRUE;
}

}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local)
{
    return shift(utc, local, currentBias());
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc)
{
    return shift(local, utc, -currentBias());
}

BOOL FileTimeToDosDateTime(const FILETIME* time, WORD* dosDate, WORD* dosTime)
{
    if (time == nullptr || dosDate == nullptr || dosTime == nullptr) {
        return FALSE;
    }
    const int64_t ticks = vtrwin::detail::ticksOf(*time);
    if (ticks < 0) {
        return FALSE;
    }
    const int64_t unixSeconds = floorDiv(ticks - vtrwin::detail::kUnixEpochTicks, kTicksPerSecond);
    const int64_t days = floorDiv(unixSeconds, 86400);
    const int64_t secs = unixSeconds - days * 86400;
    int64_t y = 0;
    unsigned m = 0;
    unsigned d = 0;
    civilFromDays(days, y, m, d);
    if (y < 1980 || y > 2107) {
        return FALSE;
    }
    const unsigned hour = static_cast<unsigned>(secs / 3600);
    const unsigned minute = static_cast<unsigned>(secs / 60 % 60);
    const unsigned second = static_cast<unsigned>(secs % 60);
    *dosDate = static_cast<WORD>(((y - 1980) << 9) | (m << 5) | d);
    *dosTime = static_cast<WORD>((hour << 11) | (minute << 5) | (second / 2));
    return TRUE;
}

BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, FILETIME* time)
{
    if (time == nullptr) {
        return FALSE;
    }
    const int64_t y = 1980 + (dosDate >> 9);
    const unsigned m = (dosDate >> 5) & 0x0F;
    const unsigned d = dosDate & 0x1F;
    const unsigned hour = dosTime >> 11;
    const unsigned minute = (dosTime >> 5) & 0x3F;
    const unsigned second = (dosTime & 0x1F) * 2;
    if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m) || hour > 23 || minute > 59 ||
        second > 59) {
        return FALSE;
    }
    const int64_t unixSeconds = daysFromCivil(y, m, d) * 86400 + hour * 3600 + minute * 60 + second;
    *time = vtrwin::detail::fileTimeOf(unixSeconds * kTicksPerSecond + vtrwin::detail::kUnixEpochTicks);
    return TRUE;
}
