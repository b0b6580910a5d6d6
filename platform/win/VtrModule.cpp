// GetModuleFileNameA where the Windows API is absent: the executable's path
// in Windows form.
#include "VtrWinApi.h"

#include <climits>
#include <cstring>
#include <string>

#include <unistd.h>

DWORD GetModuleFileNameA(HMODULE module, char* buf, DWORD size)
{
    if (module != nullptr || buf == nullptr || size == 0) {
        return 0;
    }
    char native[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", native, sizeof native - 1);
    if (n <= 0) {
        return 0;
    }
    // The root is drive C:, the separator "\", the text GBK.
    std::string windows = "C:" + vtrwin::utf8ToGbk(std::string(native, static_cast<size_t>(n)));
    for (char& c : windows) {
        if (c == '/') {
            c = '\\';
        }
    }
    const size_t room = size - 1;
    const size_t len = windows.size() < room ? windows.size() : room;
    std::memcpy(buf, windows.data(), len);
    buf[len] = '\0';
    return windows.size() > room ? size : static_cast<DWORD>(len);
}
