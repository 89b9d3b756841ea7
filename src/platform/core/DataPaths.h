#pragma once
// Where the game's data files (scenes, prefabs, controllers, sounds, input maps)
// are read from. The executable sets it once at start; the default is the
// TORVEL_DATA_DIR environment variable, else "data" in the working directory.
#include <filesystem>

namespace torvel {

class DataPaths {
public:
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    static std::filesystem::path file(const std::filesystem::path& relative) { return root() / relative; }
};

} // namespace torvel
