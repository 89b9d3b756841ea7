#include "launcher/GameData.h"

#include <cstdlib>

namespace torvel {

std::filesystem::path findGameData(const Options& options)
{
    if (!options.gameData.empty())
        return options.gameData;
    if (const char* fromEnvironment = std::getenv("TORVEL_DATA_DIR"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    if (std::filesystem::exists("data/scenes"))
        return "data";
    return TORVEL_SOURCE_DATA_DIR;
}

} // namespace torvel
