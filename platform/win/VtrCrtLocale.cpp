// The C runtime's locale-object calls where the Microsoft runtime is absent,
// over the POSIX locale objects.
#include "VtrWinApi.h"

#include <cstdlib>

_locale_t _create_locale(int category, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // POSIX masks are one bit per category, except for LC_ALL.
    const int mask = category == LC_ALL ? LC_ALL_MASK : (1 << category);
    return newlocale(mask, name, static_cast<locale_t>(0));
}

void _free_locale(_locale_t locale)
{
    if (locale != static_cast<locale_t>(0)) {
        freelocale(locale);
    }
}

double _strtod_l(const char* text, char** end, _locale_t locale)
{
    return strtod_l(text, end, locale);
}
