#include "launcher/CommandLine.h"

#include <CLI/CLI.hpp>

namespace torvel {

std::optional<int> parseCommandLine(int argc, char** argv, Options& options)
{
    CLI::App app{"Torvel: a 3D action sandbox in a small town.", "torvel"};
    app.set_version_flag("--version", std::string("torvel ") + TORVEL_VERSION);
    app.add_flag("--headless", options.headless, "Run without window or sound device (virtual clock)");
    app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
    app.add_option("--scene", options.scene, "Scene name under data/scenes, or a scene file")->capture_default_str();
    app.add_option("--seconds", options.seconds,
                   "Stop after this many seconds of game play (headless default: as long as the --input "
                   "recording, else 10)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random numbers")->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: the user's data folder)");
    app.add_option("--game-data", options.gameData, "Folder of the game's data files (scenes, prefabs, sounds)");
    app.add_option("--lang", options.language, "Language of the texts: ja, en, ... (default: the system's)");
    app.add_option("--summary", options.summaryFile, "Write a JSON summary of the run to this file at the end");
    app.add_option("--input", options.inputFile, "Replay this touch-input script, on its recorded frame steps");
    app.add_option("--record", options.recordFile, "Record the played input and frame steps as a script to this file");
    app.add_option("--screenshot", options.screenshotFile, "Write a PNG of the view when the run ends");
    app.add_option("--trace", options.traceFile, "Write each gameplay event as a JSON line to this file");

    auto* prefs = app.add_subcommand("prefs", "Show, change, back up or restore the saved progress");
    prefs->fallthrough();  // --data-dir may come after the subcommand
    prefs->add_option("args", options.prefsCommand, "show | set-text KEY VALUE | export FILE | import FILE")
        ->required();
    auto* format = app.add_subcommand("data-format", "Rewrite JSON data files into the house style");
    format->add_option("files", options.dataFormatFiles, "the files to rewrite in place")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

} // namespace torvel
