// The run log's configuration under arbitrary input: the input is the
// configuration file "Vtlog.conf" of the current directory, which a new
// Logger reads (easylogging++ settings, file names in native form); then
// one entry of each level goes through it. Runs in a new folder of the
// current directory (removed at exit), which it makes the current directory
// before libFuzzer reads its corpus: give the corpus folders and the
// artifact prefix as absolute paths.
//
// The log files that a configuration names are created where it says, so
// configurations with a file name that could lead out of the folder (an
// absolute path, a drive, a ".." or a "." that a date pattern could turn
// into one) are not tried; what decides is easylogging++'s own reading of
// the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <easylogging++.h>

#include "FuzzCheck.h"
#include "Logger.h"
#include "VtrWinApi.h"

using VantorSpace::LogLevel;
using VantorSpace::Logger;

namespace {

std::string workFolder;

void removeWorkFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(workFolder, ec);
}

bool isNameByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

/// Whether a log file name in native form stays inside the current folder
/// whatever its date pattern (%datetime{...}) becomes: relative, made of
/// plain name bytes, separators, blanks and pattern bytes, with a name byte
/// after every "." and a name byte or the end of a pattern before it. A
/// pattern's fields never give a "." or a separator, so no "." or ".."
/// name can come out.
bool staysInside(const std::string& name)
{
    if (!name.empty() && name[0] == '/') {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '.') {
            if (i == 0 || i + 1 == name.size() ||
                !(isNameByte(name[i - 1]) || name[i - 1] == '}') || !isNameByte(name[i + 1])) {
                return false;
            }
        } else if (!isNameByte(c) && c < 0x80 &&
                   std::string("-/ %{}").find(c) == std::string::npos) {
            return false;
        }
    }
    return true;
}

bool worthTrying(const std::string& text)
{
    el::Configurations conf;
    conf.parseFromText(text);
    for (el::Configuration* c : conf) {
        if (c == nullptr) {
            continue;
        }
        if (c->configurationType() == el::ConfigurationType::Filename &&
            !staysInside(vtrwin::nativePath(c->value()))) {
            return false;
        }
    }
    return true;
}

/// Closes the log files that no logger writes to any more: a new
/// configuration leaves the old ones open in easylogging++'s storage.
void dropUnusedStreams()
{
    const el::base::LogStreamsReferenceMapPtr streams = el::Loggers::logStreamsReference();
    for (auto it = streams->begin(); it != streams->end();) {
        it = it->second.use_count() == 1 ? streams->erase(it) : std::next(it);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string tmpl = (std::filesystem::current_path() / "log-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    workFolder = tmpl;
    std::atexit(removeWorkFolder);
    std::filesystem::current_path(workFolder);
    // A configuration may send entries to standard output.
    vtrfuzz::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = vtrfuzz::text(data, size);
    if (!worthTrying(input)) {
        return 0;
    }
    std::ofstream("Vtlog.conf", std::ios::binary | std::ios::trunc) << input;
    {
        Logger logger;
        logger.log(LogLevel::Info, std::string("info entry"));
        logger.log(LogLevel::Debug, "debug entry %d", 1);
        logger.log(LogLevel::Error, std::string(2000, 'e'));
    }
    dropUnusedStreams();
    return 0;
}
