/*
 * Gives a run its log file for as long as the LogFile object lives. The constructor creates the
 * folder, rotates older files, opens a new one and hands the stream to Log; the destructor takes
 * it away again.
 */
#include "platform/core/LogFile.h"

#include "platform/core/Log.h"
#include "platform/core/UserDirs.h"

#include <fstream>

namespace torvel {
namespace {

std::filesystem::path numbered(const std::filesystem::path& file, int n)
{
    return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
}

} // namespace

std::filesystem::path LogFile::defaultPath() { return UserDirs::state() / kFileName; }

// Only plain files move: a log sent to /dev/null or a pipe is left where it is.
void LogFile::rotate(const std::filesystem::path& file, int keptRuns)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    if (std::filesystem::is_regular_file(numbered(file, keptRuns - 1), error))
        std::filesystem::remove(numbered(file, keptRuns - 1), error);
    // Goes from the oldest down so that each name is free before it is filled: with 3 kept runs,
    // .2 was removed above, then .1 becomes .2 and the file itself .1.
    for (int n = keptRuns - 2; n >= 0; --n)
        if (std::filesystem::is_regular_file(numbered(file, n), error))
            std::filesystem::rename(numbered(file, n), numbered(file, n + 1), error);
}

LogFile::LogFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    // Must come before the open, which truncates the file.
    rotate(file);
    auto stream = std::make_shared<std::ofstream>(file, std::ios::out | std::ios::trunc);
    if (!*stream) {
        Log::warning("cannot open the log file " + file.string());
        return;
    }
    Log::setFile(std::move(stream));
    m_open = true;
}

LogFile::~LogFile()
{
    // An object whose open failed leaves Log's current file alone.
    if (m_open)
        Log::setFile(nullptr);
}

} // namespace torvel
