#include "launcher/GameData.h"

#include <cstdlib>

namespace torvel {
namespace {

// Read from the running program itself, so an installed tree works from any
// working directory and after being moved.
std::filesystem::path installedData()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path data = program.parent_path().parent_path() / "share" / "torvel" / "data";
    return std::filesystem::exists(data / "scenes", error) ? data : std::filesystem::path{};
}

} // namespace

std::filesystem::path findGameData(const Options& options)
{
    if (!options.gameData.empty())
        return options.gameData;
    if (const char* fromEnvironment = std::getenv("TORVEL_DATA_DIR"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    if (auto installed = installedData(); !installed.empty())
        return installed;
    if (std::filesystem::exists("data/scenes"))
        return "data";
    return TORVEL_SOURCE_DATA_DIR;
}

} // namespace torvel
