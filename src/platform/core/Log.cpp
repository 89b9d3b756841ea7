/*
 * Sends each message to its outputs. info(), warning() and error() all go through write(), which
 * gives the line either to an installed sink alone, or to the log file and then standard error.
 * The sink, the file and the quiet flag are function-local statics, created on first use, so
 * logging also works while other statics are being initialised.
 */
#include "platform/core/Log.h"

#include <ctime>
#include <iomanip>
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

std::shared_ptr<std::ostream>& fileStream()
{
    static std::shared_ptr<std::ostream> file;
    return file;
}

// With a context the line reads "[error] no scene (loader)"; without one the brackets at the end
// are left out.
void writeLine(std::ostream& out, LogLevel level, std::string_view message, std::string_view context)
{
    out << '[' << levelName(level) << "] " << message;
    if (!context.empty())
        out << " (" << context << ')';
    out << '\n';
}

void writeToFile(LogLevel level, std::string_view message, std::string_view context)
{
    std::ostream* file = fileStream().get();
    if (file == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    *file << std::put_time(&local, "%H:%M:%S ");
    writeLine(*file, level, message, context);
    file->flush();  // a crash must not swallow the lines that led to it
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
    // An empty sink tests false. An installed one gets every level, whatever the quiet flag says,
    // and neither the file nor standard error sees the line.
    if (auto& sink = currentSink()) {
        sink(level, message, context);
        return;
    }
    // Comes before the quiet test, which would otherwise keep information lines out of the file
    // too.
    writeToFile(level, message, context);
    if (level == LogLevel::Info && quietFlag())
        return;
    writeLine(std::cerr, level, message, context);
}

Log::Sink Log::setSink(Sink sink)
{
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void Log::setQuiet(bool quiet) { quietFlag() = quiet; }

// The log shares ownership, so the stream lives at least until another call replaces it.
void Log::setFile(std::shared_ptr<std::ostream> file) { fileStream() = std::move(file); }

} // namespace torvel
