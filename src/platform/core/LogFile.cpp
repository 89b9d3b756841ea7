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

void LogFile::rotate(const std::filesystem::path& file, int keptRuns)
{
    std::error_code error;
    std::filesystem::remove(numbered(file, keptRuns - 1), error);
    for (int n = keptRuns - 2; n >= 0; --n)
        if (std::filesystem::exists(numbered(file, n), error))
            std::filesystem::rename(numbered(file, n), numbered(file, n + 1), error);
}

LogFile::LogFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    rotate(file);
    auto stream = std::make_shared<std::ofstream>(file, std::ios::trunc);
    if (!*stream) {
        Log::warning("cannot open the log file " + file.string());
        return;
    }
    Log::setFile(std::move(stream));
    m_open = true;
}

LogFile::~LogFile()
{
    if (m_open)
        Log::setFile(nullptr);
}

} // namespace torvel
