#include "Logger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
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
