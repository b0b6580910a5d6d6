// CoCreateGuid where the Windows API is absent: a random (version 4) GUID
// from the kernel's random source. Kept in a file of its own so that a
// program may supply its own CoCreateGuid without clashing with the rest of
// this layer.
#include "VtrWinApi.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

/// Fills `buf` with `len` bytes from getrandom(); false when the call is not
/// available or fails.
bool readGetrandom(unsigned char* buf, size_t len)
{
    size_t got = 0;
    while (got < len) {
        const ssize_t n = getrandom(buf + got, len - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

/// Fills `buf` with `len` bytes from /dev/urandom; false when it cannot.
bool readUrandom(unsigned char* buf, size_t len)
{
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    size_t got = 0;
    while (got < len) {
        const ssize_t n = read(fd, buf + got, len - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            close(fd);
            return false;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    return true;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid)
{
    if (guid == nullptr) {
        return E_INVALIDARG;
    }
    unsigned char bytes[16];
    if (!readGetrandom(bytes, sizeof bytes) && !readUrandom(bytes, sizeof bytes)) {
        return E_FAIL;
    }
    // Version 4 (random) in the top nibble of Data3, variant 10xx in Data4[0].
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

    guid->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) |
                  DWORD(bytes[3]);
    guid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    guid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid->Data4, bytes + 8, 8);
    return S_OK;
}
