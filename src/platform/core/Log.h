#pragma once
// The platform's log: one line per call, with a level. Tests install a sink to
// read what was written; otherwise lines go to standard error.
#include <functional>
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
    static void setQuiet(bool quiet);  // drops information lines (headless runs)
};

} // namespace torvel
