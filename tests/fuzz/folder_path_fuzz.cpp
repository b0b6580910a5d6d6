// Folder paths under arbitrary input: the normalisation and the folder of a
// file path (text only), the folder of an existing path (a look at the file
// system, nothing written) and the mapping of a Windows path to the native
// one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FolderHelper.h"
#include "FuzzCheck.h"
#include "VtrWinApi.h"

using VantorSpace::FolderHelper;

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string withBackslashes(std::string path)
{
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

void normalize(const std::string& path)
{
    std::string folder = path;
    FolderHelper::folderPathStrNormalize(folder);
    vtrfuzz::check(folder.find('/') == std::string::npos, "no slash is left", path);
    vtrfuzz::check(!folder.empty() && folder.back() == '\\', "the folder ends in a backslash",
                   path);
    vtrfuzz::check(folder.find("\\\\") == std::string::npos, "no doubled backslash is left", path);
    std::string again = folder;
    FolderHelper::folderPathStrNormalize(again);
    vtrfuzz::check(again == folder, "a normal folder stays as it is", path);
}

void folderPart(const std::string& path)
{
    const std::string folder = FolderHelper::folderPathFromFileFullPathStr(path);
    const std::string all = withBackslashes(path);
    vtrfuzz::check(all.compare(0, folder.size(), folder) == 0 && folder.size() <= all.size(),
                   "the folder begins the path", path);
    if (path.find('\0') != std::string::npos) {
        return;  // no path of the host's: only taken without harm
    }
    if (all.empty() || all.back() == '\\') {
        vtrfuzz::check(folder == all, "a path without a file name is its own folder", path);
        return;
    }
    vtrfuzz::check(folder.empty() || folder.back() == '\\', "the folder ends in a backslash", path);
    vtrfuzz::check(all.find('\\', folder.size()) == std::string::npos,
                   "what follows the folder is one name", path);
}

void existingFolder(const std::string& path)
{
    const std::string folder = FolderHelper::folderPathFromFullPath(path);
    vtrfuzz::check(folder.empty() || folder == path ||
                       folder == FolderHelper::folderPathFromFileFullPathStr(path),
                   "the folder of a path is the path, the folder of the file or nothing", path);
}

/// What nativePath makes of a path of readable GBK text, worked out on the
/// GBK side: every "\" that is not the trail byte of a double-byte
/// character becomes "/", and a drive "X:" in front becomes the root.
std::string nativeOnTheGbkSide(const std::string& path)
{
    std::string out = path;
    for (size_t i = 0; i < out.size(); ++i) {
        if (static_cast<unsigned char>(out[i]) >= 0x81) {
            ++i;  // the trail byte of a double-byte character stays
        } else if (out[i] == '\\') {
            out[i] = '/';
        }
    }
    if (out.size() >= 2 && isAsciiLetter(out[0]) && out[1] == ':') {
        out.erase(0, 2);
        if (out.empty() || out[0] != '/') {
            out.insert(out.begin(), '/');
        }
    }
    return out;
}

void nativeForm(const std::string& path)
{
    const std::string native = vtrwin::nativePath(path);
    if (path.find('\0') != std::string::npos) {
        vtrfuzz::check(native.empty(), "a path with a zero byte names no file", path);
        return;
    }
    vtrfuzz::check(native.find('\\') == std::string::npos, "the native form has no backslash",
                   path);
    if (native.empty()) {
        return;  // unreadable as GBK
    }
    // Mapped exactly: read back into GBK, the native form is the path with
    // only its separators and drive changed, so two paths that differ
    // otherwise never reach one file.
    vtrfuzz::check(vtrwin::utf8ToGbk(native) == nativeOnTheGbkSide(path),
                   "the native form reads back as the path", path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // folderPathFromFullPath writes a line per call to standard output.
    vtrfuzz::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = vtrfuzz::text(data, size);
    nativeForm(input);
    normalize(input);
    folderPart(input);
    existingFolder(input);
    return 0;
}
