#include "platform/core/Log.h"

#include <iostream>

namespace torvel {
namespace {

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}

bool& quietFlag()
{
    static bool quiet = false;
    return quiet;
}

} // namespace

void Log::info(std::string_view message, std::string_view context) { write(LogLevel::Info, message, context); }
void Log::warning(std::string_view message, std::string_view context) { write(LogLevel::Warning, message, context); }
void Log::error(std::string_view message, std::string_view context) { write(LogLevel::Error, message, context); }

void Log::write(LogLevel level, std::string_view message, std::string_view context)
{
    if (auto& sink = currentSink()) {
        sink(level, message, context);
        return;
    }
    if (level == LogLevel::Info && quietFlag())
        return;
    std::cerr << '[' << levelName(level) << "] " << message;
    if (!context.empty())
        std::cerr << " (" << context << ')';
    std::cerr << '\n';
}

Log::Sink Log::setSink(Sink sink)
{
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void Log::setQuiet(bool quiet) { quietFlag() = quiet; }

} // namespace torvel
