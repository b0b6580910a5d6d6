// The run log's back end over easylogging++: one process-wide Logger that
// writes entries to the easylogging++ logger "default". Internal to the
// system library; the host reaches it only through LogManager in mode 2.
#pragma once

#include <memory>
#include <string>

#if defined(__GNUC__)
#define VTR_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VTR_PRINTF_FORMAT(fmt, args)
#endif

namespace VantorSpace {

/// Level of one entry; any other value writes nothing.
enum class LogLevel : int {
    Info = 0,   ///< easylogging++ Info
    Debug = 1,  ///< easylogging++ Debug
    Error = 2,  ///< easylogging++ Error
};

/// The one instance is made on first use and lives until the library is
/// unloaded; it is released before the easylogging++ storage goes. Entries
/// are cut at 1,023 bytes and dropped when the logger "default" cannot be
/// had. Not thread-safe, as the run log is used from the host's thread only.
class Logger {
public:
    /// The one instance, made (and easylogging++ configured) on first use.
    static std::shared_ptr<Logger> getInstance();

    /// Configures easylogging++: from "Vtlog.conf" in the current directory
    /// when there is one (library defaults for what it leaves out, applied to
    /// every registered logger), else with configureDefaults(). Settings of
    /// the file that easylogging++ would read out of bounds with are taken as
    /// left out, and nothing tells of it: a file name holding an escaped
    /// "%%datetime" (a level's becomes the global one, the global one the
    /// library default), and a date pattern "%datetime{...}" in a format or
    /// a file name that could come to 30 bytes (the date takes easylogging++'s
    /// pattern for a "%datetime" alone there).
    Logger();
    ~Logger();  ///< touches nothing
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /// Formats as vsnprintf does into 1,024 bytes and writes the result.
    /// Only for the system's own formats: text from outside goes through the
    /// text overload, never in here.
    void log(LogLevel level, const char* format, ...) VTR_PRINTF_FORMAT(3, 4);
    /// Writes `text` as it is: no "%" in it is interpreted.
    void log(LogLevel level, std::string text);

    /// The built-in settings for the logger "default" (created when
    /// missing): all levels to the file log\<yyyymmdd>.log only, flushed
    /// after every entry.
    static void configureDefaults();
};

}  // namespace VantorSpace
