#pragma once
// The platform's log: one line per call, with a level. Tests install a sink to
// read what was written; otherwise lines go to standard error and, once a run
// opened its log file (LogFile), to that file as well, with the time of day.
// The file gets every level even when standard error is quiet.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace torvel {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message, std::string_view context)>;

    static void info(std::string_view message, std::string_view context = {});
    static void warning(std::string_view message, std::string_view context = {});
    static void error(std::string_view message, std::string_view context = {});
    static void write(LogLevel level, std::string_view message, std::string_view context = {});

    // Returns the sink it replaced, so a test can put it back.
    static Sink setSink(Sink sink);
    static void setQuiet(bool quiet);  // drops information lines from standard error (headless runs)
    // A copy of every line goes here too; null stops it.
    static void setFile(std::shared_ptr<std::ostream> file);
};

} // namespace torvel
