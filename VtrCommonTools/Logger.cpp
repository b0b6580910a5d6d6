#include "Logger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <easylogging++.h>

#include "VtrWinApi.h"

// The easylogging++ storage of this library, with its logger "default" in
// the library's default configuration. Defined before everything below so
// that it is created first at load time and goes last at unload.
INITIALIZE_EASYLOGGINGPP

namespace VantorSpace {

namespace {

const char* const kLoggerId = "default";
const size_t kMessageBufferSize = 1024;  ///< text up to 1,023 bytes and a zero
const char* const kConfigFile = "Vtlog.conf";

/// The singleton; empty until first use.
std::shared_ptr<Logger> theInstance;

void releaseInstance() { theInstance.reset(); }

/// Registers the release of the singleton once the storage above exists,
/// so that at exit the singleton goes before the storage.
struct ReleaseAtExit {
    ReleaseAtExit() { std::atexit(releaseInstance); }
} releaseAtExit;

/// Every file name in `conf` in the platform's native form.
void nativeFilenames(el::Configurations& conf)
{
    for (el::Configuration* c : conf) {
        if (c != nullptr && c->configurationType() == el::ConfigurationType::Filename) {
            c->setValue(vtrwin::nativePath(c->value()));
        }
    }
}

// easylogging++ 9.97 writes the text of a date pattern (the "..." of
// "%datetime{...}" in a format or a file name) into 30 bytes and reads it
// back as a zero-terminated string, so past the end once all 30 are full
// (DateTime::timevalToString). A pattern that could come to that many bytes
// becomes the one easylogging++ takes for "%datetime" alone there.
const size_t kDateTextBytes = 30;
const char* const kEntryDatePattern = "%Y-%M-%d %H:%m:%s,%g";  ///< 26 bytes at most
const char* const kFileDatePattern = "%Y-%M-%d_%H-%m";         ///< 16 bytes
const char kDateOpening[] = "%datetime{";
const size_t kDateOpeningSize = sizeof(kDateOpening) - 1;

/// The most bytes easylogging++ writes for the date pattern `pattern`
/// (DateTime::parseFormat): names 9 ("Wednesday", "September"), short names
/// 3, a year 4, the subsecond part 6 (its precision is 1 to 6), "%%" and a
/// closing "%" 1, every other field 2 (two digits, AM/PM; an unknown field
/// writes nothing), every other byte 1. It stops at a zero byte; this count
/// goes on, which only makes it larger.
size_t longestDateText(const std::string& pattern)
{
    size_t bytes = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            ++bytes;
        } else if (++i == pattern.size()) {
            ++bytes;
        } else {
            switch (pattern[i]) {
            case 'A':
            case 'B':
                bytes += 9;
                break;
            case 'a':
            case 'b':
                bytes += 3;
                break;
            case 'Y':
                bytes += 4;
                break;
            case 'g':
            case 'z':
                bytes += 6;
                break;
            case '%':
                bytes += 1;
                break;
            default:
                bytes += 2;
                break;
            }
        }
    }
    return bytes;
}

/// `value` with every date pattern that could fill kDateTextBytes replaced
/// by `fallback`. A pattern runs from "%datetime{" to the first "}", or to
/// the end when none follows, as easylogging++ reads it. Every pattern is
/// looked at, escaped ones too. From the last one back: a pattern holds the
/// ones that start inside it, so each is measured with what follows it in
/// its final form.
std::string withFittingDatePatterns(std::string value, const char* fallback)
{
    for (size_t at = value.rfind(kDateOpening); at != std::string::npos;
         at = at == 0 ? std::string::npos : value.rfind(kDateOpening, at - 1)) {
        const size_t begin = at + kDateOpeningSize;
        const size_t close = value.find('}', begin);
        const size_t end = close == std::string::npos ? value.size() : close;
        if (longestDateText(value.substr(begin, end - begin)) >= kDateTextBytes) {
            value.replace(begin, close == std::string::npos ? end - begin : end - begin + 1,
                          std::string(fallback) + "}");
        }
    }
    return value;
}

/// Whether easylogging++ 9.97 would read before the start of the file name
/// `name`: it skips escaped "%%datetime"s looking for a plain one and, when
/// none follows, looks at the byte before the position "not found"
/// (TypedConfigurations::resolveFilename). Every such name is refused.
bool holdsEscapedDate(const std::string& name) { return name.find("%%datetime") != std::string::npos; }

/// Keeps out of `conf` (read from a file, its file names in native form)
/// the settings easylogging++ would read out of bounds with, as if the file
/// had left them out, and tells nothing of it: a refused file name is the
/// global one for a level, the library default for the global one; a date
/// pattern in a format or a file name that could fill kDateTextBytes is
/// easylogging++'s own pattern for a date there.
void keepInBounds(el::Configurations& conf)
{
    el::Configuration* global = conf.get(el::Level::Global, el::ConfigurationType::Filename);
    const auto defaultFilename = [] {
        el::Configurations defaults;
        defaults.setToDefault();
        return defaults.get(el::Level::Global, el::ConfigurationType::Filename)->value();
    };
    if (global != nullptr && holdsEscapedDate(global->value())) {
        global->setValue(defaultFilename());
    }
    for (el::Configuration* c : conf) {
        if (c == nullptr) {
            continue;
        }
        if (c->configurationType() == el::ConfigurationType::Filename) {
            if (holdsEscapedDate(c->value())) {
                c->setValue(global != nullptr ? global->value() : defaultFilename());
            }
            c->setValue(withFittingDatePatterns(c->value(), kFileDatePattern));
        } else if (c->configurationType() == el::ConfigurationType::Format) {
            c->setValue(withFittingDatePatterns(c->value(), kEntryDatePattern));
        }
    }
}

/// Writes `message` to `logger` at `level`; other levels write nothing.
void write(el::Logger* logger, LogLevel level, const char* message)
{
    el::Level elLevel = el::Level::Unknown;
    switch (level) {
    case LogLevel::Info:
        elLevel = el::Level::Info;
        break;
    case LogLevel::Debug:
        elLevel = el::Level::Debug;
        break;
    case LogLevel::Error:
        elLevel = el::Level::Error;
        break;
    default:
        return;
    }
    el::base::Writer(elLevel, __FILE__, __LINE__, ELPP_FUNC).construct(logger) << message;
}

}  // namespace

std::shared_ptr<Logger> Logger::getInstance()
{
    if (!theInstance) {
        theInstance = std::make_shared<Logger>();
    }
    return theInstance;
}

Logger::Logger()
{
    if (_access(kConfigFile, 0) == 0) {
        el::Configurations conf(vtrwin::nativePath(kConfigFile));  // library defaults for the rest
        nativeFilenames(conf);
        keepInBounds(conf);
        el::Loggers::reconfigureAllLoggers(conf);
        return;
    }
    configureDefaults();
}

Logger::~Logger() = default;

void Logger::log(LogLevel level, const char* format, ...)
{
    el::Logger* logger = el::Loggers::getLogger(kLoggerId, true);
    if (logger == nullptr || format == nullptr) {
        return;
    }
    std::vector<char> buf(kMessageBufferSize, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    write(logger, level, buf.data());
}

void Logger::log(LogLevel level, std::string text)
{
    el::Logger* logger = el::Loggers::getLogger(kLoggerId, true);
    if (logger == nullptr) {
        return;
    }
    if (text.size() > kMessageBufferSize - 1) {
        text.resize(kMessageBufferSize - 1);
    }
    write(logger, level, text.c_str());
}

void Logger::configureDefaults()
{
    el::Configurations conf;
    conf.setToDefault();
    conf.setGlobally(el::ConfigurationType::Format,
                     "%datetime{%Y-%M-%d%  %H:%m:%s,%g}[%level] %msg");
    conf.setGlobally(el::ConfigurationType::Enabled, "true");
    conf.setGlobally(el::ConfigurationType::ToFile, "true");
    conf.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
    conf.setGlobally(el::ConfigurationType::Filename,
                     vtrwin::nativePath("log\\%datetime{%Y%M%d}.log"));
    conf.setGlobally(el::ConfigurationType::SubsecondPrecision, "3");
    conf.setGlobally(el::ConfigurationType::LogFlushThreshold, "0");
    conf.setGlobally(el::ConfigurationType::PerformanceTracking, "false");
    conf.set(el::Level::Debug, el::ConfigurationType::Enabled, "true");
    conf.set(el::Level::Error, el::ConfigurationType::Enabled, "true");
    conf.set(el::Level::Info, el::ConfigurationType::Enabled, "true");

    el::Loggers::getLogger(kLoggerId, true);
    el::Loggers::reconfigureLogger(kLoggerId, conf);
}

}  // namespace VantorSpace
