#pragma once
// The game's log file: $XDG_STATE_HOME/torvel/torvel.log, or --log-file.
// Opening it for a run first shifts the files of earlier runs along
// (torvel.log to torvel.log.1, .1 to .2), so the last three runs are kept and
// the oldest falls off; then it tells Log to copy every line into it until the
// LogFile goes.
#include <filesystem>
#include <memory>

namespace torvel {

class LogFile {
public:
    static constexpr const char* kFileName = "torvel.log";
    static constexpr int kKeptRuns = 3;

    static std::filesystem::path defaultPath();
    // Moves earlier runs' files along; the newest name is free afterwards.
    static void rotate(const std::filesystem::path& file, int keptRuns = kKeptRuns);

    // A log file that cannot be opened is reported on standard error and the
    // run goes on without one.
    explicit LogFile(const std::filesystem::path& file);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};

} // namespace torvel
