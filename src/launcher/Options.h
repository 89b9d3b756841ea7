#pragma once
// What the torvel command line asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool windowed = false;
    std::optional<std::pair<int, int>> resolution;  // --resolution WxH: a window of that size
    bool mute = false;
    std::string logFile;    // empty: the user's state folder
    std::string configDir;  // where settings.json lives; empty: the user's config folder
    std::string scene = "loading";  // the boot scene: the game opens on the loading bar
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::string dataDir;   // where progress is kept; empty: the user's data directory
    std::string gameData;  // where scenes and assets are read; empty: found next to the program
    std::string language;  // empty: the system's
    std::string summaryFile;
    std::string inputFile;
    std::string recordFile;
    std::string screenshotFile;
    std::string traceFile;  // the gameplay trace, one JSON object a line
    std::vector<std::string> prefsCommand;  // "prefs show" and friends
    std::vector<std::string> dataFormatFiles;  // "data-format FILE..."
};

} // namespace torvel
