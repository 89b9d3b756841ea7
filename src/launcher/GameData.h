#pragma once
// Finds the folder of the game's data files: the --game-data option, the
// TORVEL_DATA_DIR variable, the data installed beside the program
// (<prefix>/share/torvel/data for <prefix>/bin/torvel, wherever the prefix was
// moved), "data" in the working directory, or the source tree the program was
// built from.
#include "launcher/Options.h"

#include <filesystem>

namespace torvel {

std::filesystem::path findGameData(const Options& options);

} // namespace torvel
