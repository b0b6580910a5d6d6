#include "FileHelper.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "StringHelper.h"
#include "VtrNativeFiles.h"
#include "VtrWinApi.h"

namespace VantorSpace {

namespace {

/// Whether the two paths name one existing file, under any spelling (links,
/// "..", hard links, case where the file system ignores it).
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(vtrwin::fsPath(vtrwin::nativePath(a)),
                                       vtrwin::fsPath(vtrwin::nativePath(b)), ec) && !ec;
}

void sourceFailed() { std::printf("Error 1: Fail to open the source file.\n"); }
void targetFailed() { std::printf("Error 2: Fail to create the new file.\n"); }

}  // namespace

int FileHelper::copyFile(std::string source, std::string target)
{
    // A NUL byte would leave the calls only the part of a path before it.
    if (vtrwin::hasNul(source)) {
        sourceFailed();
        return 1;
    }
    if (vtrwin::hasNul(target)) {
        targetFailed();
        return 2;
    }
    FILE* in = _fsopen(source.c_str(), "rb", _SH_DENYNO);
    if (in == nullptr) {
        sourceFailed();
        return 1;
    }
    // Creating the target would empty the source when both are one file.
    if (sameFile(source, target)) {
        std::fclose(in);
        targetFailed();
        return 2;
    }
    FILE* out = _fsopen(target.c_str(), "wb", _SH_DENYNO);
    if (out == nullptr) {
        std::fclose(in);
        targetFailed();
        return 2;
    }

    std::vector<char> buf(64 * 1024);
    bool readFailed = false;
    bool writeFailed = false;
    for (;;) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), in);
        if (n > 0 && std::fwrite(buf.data(), 1, n, out) != n) {
            writeFailed = true;
            break;
        }
        if (n < buf.size()) {
            readFailed = std::ferror(in) != 0;
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0) {
        writeFailed = true;
    }
    // A copy cut short is no copy: say so rather than report success.
    if (readFailed) {
        sourceFailed();
        return 1;
    }
    if (writeFailed) {
        targetFailed();
        return 2;
    }

    copyFileDate(source, target);
    return 0;
}

int FileHelper::copyFileDate(std::string source, std::string target)
{
    if (vtrwin::hasNul(source) || vtrwin::hasNul(target)) {
        return 1;
    }
    long value = 0;
    if (getFileDosTime(source.data(), &value) != 1) {
        return 1;
    }
    return Directory_SetDosTime(target.data(), static_cast<unsigned int>(value)) == 1 ? 0 : 1;
}

int FileHelper::getFileDosTime(char* path, long* value)
{
    if (path == nullptr || value == nullptr) {
        return 0;
    }
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE) {
        return 0;
    }
    FILETIME local;
    WORD dosDate = 0;
    WORD dosTime = 0;
    const bool converted = FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
                           FileTimeToDosDateTime(&local, &dosDate, &dosTime);
    FindClose(find);
    if (!converted) {
        return 0;  // no DOS date for this time: leave the value alone
    }
    const uint32_t dos = (uint32_t(dosDate) << 16) | dosTime;
    *value = static_cast<long>(static_cast<int32_t>(dos));
    return 1;
}

int FileHelper::Directory_SetDosTime(char* path, unsigned int value)
{
    if (path == nullptr) {
        return 0;
    }
    FILETIME local;
    FILETIME utc;
    if (!DosDateTimeToFileTime(static_cast<WORD>(value >> 16), static_cast<WORD>(value & 0xFFFF),
                               &local) ||
        !LocalFileTimeToFileTime(&local, &utc)) {
        return 0;
    }
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const BOOL set = SetFileTime(file, &utc, &utc, &utc);
    CloseHandle(file);
    return set ? 1 : 0;
}

int FileHelper::delFile(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return -1;
    }
    const std::string native = vtrwin::nativePath(path);
    std::error_code ec;
    // The C library's remove also takes empty folders; this member does not.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(vtrwin::fsPath(native), ec))) {
        return -1;
    }
    return std::remove(native.c_str()) == 0 ? 0 : -1;
}

std::string FileHelper::fileNameFromFullPath(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return "";
    }
    StringHelper::string_replace(path, "/", "\\");
    const std::vector<std::string> pieces = StringHelper::splitString(path, "\\");
    return pieces.empty() ? "" : pieces.back();
}

int FileHelper::fileSizeByte(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return 0;
    }
    FILE* f = _fsopen(path.c_str(), "rb", _SH_DENYNO);
    if (f == nullptr) {
        return 0;
    }
    const int length = static_cast<int>(_filelength(_fileno(f)));
    std::printf("%d\n", length);
    std::fclose(f);
    return length;
}

bool FileHelper::isFileExists(std::string path)
{
    if (vtrwin::hasNul(path)) {
        return false;
    }
    struct _stat64i32 st;
    return _stat64i32(path.c_str(), &st) == 0;
}

int FileHelper::readFile(const char* path, char*& data, int& length)
{
    data = nullptr;
    length = 0;
    if (path == nullptr) {
        return 1;
    }
    FILE* f = _fsopen(path, "rb", _SH_DENYNO);
    if (f == nullptr) {
        return 1;
    }
    long end = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        end = std::ftell(f);
    }
    if (end < 0 || end > INT_MAX || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return 1;
    }
    char* buf = new char[static_cast<size_t>(end)];
    const size_t got = std::fread(buf, 1, static_cast<size_t>(end), f);
    std::fclose(f);
    if (got != static_cast<size_t>(end)) {
        delete[] buf;
        return 1;
    }
    data = buf;
    length = static_cast<int>(end);
    return 0;
}

int FileHelper::writeFile(const char* path, char* data, int length)
{
    if (path == nullptr) {
        return 0;
    }
    FILE* f = _fsopen(path, "wb", _SH_DENYNO);
    if (f == nullptr) {
        return 0;
    }
    if (data != nullptr && length > 0) {
        std::fwrite(data, 1, static_cast<size_t>(length), f);
    }
    std::fclose(f);
    return 0;
}

}  // namespace VantorSpace
