// File-time conversions where the Windows API is absent: UTC and local file
// times, DOS date and time.
#include "VtrWinApi.h"

#include <cstdint>
#include <ctime>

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

/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

/// The civil date of a day count since 1970-01-01.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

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
