/*
 * Declares the options and subcommands to CLI11, most of them bound straight to a field of
 * Options, and then parses once. The validators run during that parse and return an empty string
 * for good text, otherwise the message to show. Help, version and usage errors all leave the parse
 * as exceptions, which become the exit code.
 */
#include "launcher/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace torvel {
namespace {

// CLI11 would read "-1" or a number past 2^64 - 1 as the largest seed; a seed is
// a decimal from 0 to 2^64 - 1 exactly as written.
const CLI::Validator kSeedText(
    [](const std::string& text) {
        std::uint64_t seed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        // from_chars stops at the first character it cannot use, so the end must be checked too:
        // "12x" reads 12 and is refused for the x. An unsigned target takes no minus sign, and a
        // number past the range sets the error.
        return error == std::errc() && end == text.data() + text.size()
                   ? std::string()
                   : "the seed must be a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
    },
    "SEED");

// NaN passes CLI11's own non-negative check, and infinity would run forever.
const CLI::Validator kFiniteSeconds(
    [](const std::string& text) {
        double seconds = -1.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // from_chars accepts "inf" and "nan" as doubles, so isfinite has to turn them away; the
        // end check refuses text such as "5s".
        return error == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) && seconds >= 0.0
                   ? std::string()
                   : "the seconds must be a finite number at or above 0, not \"" + text + "\"";
    },
    "SECONDS");

// An empty folder name would quietly mean the user's own store.
const CLI::Validator kNotEmpty(
    [](const std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); }, "DIR");
std::optional<std::pair<int, int>> parseResolution(const std::string& text)
{
    int width = 0;
    int height = 0;
    char x = 0;
    char rest = 0;
    // The fourth conversion is there to catch trailing text: "1280x720" converts three items,
    // "1280x720p" four and "1280x" two, and only three will do.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X'))
        return std::nullopt;
    // The limits themselves are allowed. The lower ones also refuse zero and negative sizes, which
    // %d would read.
    if (width < 320 || height < 240 || width > 7680 || height > 4320)
        return std::nullopt;
    return std::pair{width, height};
}

} // namespace

std::optional<int> parseCommandLine(int argc, char** argv, Options& options)
{
    CLI::App app{"Torvel: a 3D action sandbox in a small town.", "torvel"};
    app.set_version_flag("--version", std::string("torvel ") + TORVEL_VERSION);
    app.add_flag("--headless", options.headless, "Run without window or sound device (virtual clock)");
    auto* fullscreen = app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen (for this run)");
    // Giving both flags is a usage error, so neither has to win over the other.
    app.add_flag("--windowed", options.windowed, "Open a window, not full screen (for this run)")->excludes(fullscreen);
    // The check runs before the callback, so the callback only stores text that has already parsed
    // as a size.
    app.add_option_function<std::string>(
           "--resolution",
           [&options](const std::string& text) { options.resolution = parseResolution(text); },
           "Size of the window, WxH (for this run)")
        ->check(CLI::Validator(
            [](std::string& text) { return parseResolution(text) ? "" : "expected WxH, as 1280x720"; }, "WxH"));
    app.add_flag("--mute", options.mute, "Play without sound (the saved volumes stay as they are)");
    app.add_option("--log-file", options.logFile, "Write the log to this file (default: torvel.log in the user's state folder)");
    app.add_option("--config-dir", options.configDir, "Folder of settings.json (default: the user's config folder)");
    // The help shows the value the field holds at this moment, so defaults must be in options
    // before the call.
    app.add_option("--scene", options.scene, "Scene name under data/scenes, or a scene file")->capture_default_str();
    app.add_option("--seconds", options.seconds,
                   "Stop after this many seconds of game play (headless default: as long as the --input "
                   "recording, else 10)")
        ->check(kFiniteSeconds);
    // The check sees the text as typed, before CLI11 converts it to a number; after the conversion
    // a wrapped value could no longer be told apart.
    app.add_option("--seed", options.seed, "Seed of the random numbers")->capture_default_str()->check(kSeedText);
    app.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: the user's data folder)")
        ->check(kNotEmpty);
    app.add_option("--game-data", options.gameData, "Folder of the game's data files (scenes, prefabs, sounds)");
    app.add_option("--lang", options.language, "Language of the texts: ja, en, ... (default: the system's)");
    app.add_option("--summary", options.summaryFile, "Write a JSON summary of the run to this file at the end");
    app.add_option("--input", options.inputFile, "Replay this touch-input script, on its recorded frame steps");
    app.add_option("--record", options.recordFile, "Record the played input and frame steps as a script to this file");
    app.add_option("--screenshot", options.screenshotFile, "Write a PNG of the view when the run ends");
    app.add_option("--trace", options.traceFile, "Write each gameplay event as a JSON line to this file");

    auto* prefs = app.add_subcommand("prefs", "Show, change, back up or restore the saved progress");
    prefs->fallthrough();  // --data-dir may come after the subcommand
    // Only the presence of an argument is checked here, not whether it names a known action or has
    // the right number of words after it.
    prefs->add_option("args", options.prefsCommand, "show | set-text KEY VALUE | export FILE | import FILE")
        ->required();
    // Neither subcommand is required, so a command line without one is valid and plays the game.
    auto* format = app.add_subcommand("data-format", "Rewrite JSON data files into the house style");
    format->add_option("files", options.dataFormatFiles, "the files to rewrite in place")->required();
    try {
        // The exit call in the handler also prints the help, version or error text, so it is
        // needed even though its code is reduced to 0 or 1.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11's own codes (105, 106, ...) are not ours: help and version are 0,
        // any other mistake on the command line is 1.
        return app.exit(e) == 0 ? 0 : 1;
    }
    // Nothing, rather than 0, means go on: 0 is already the code for stopping after help or
    // version.
    return std::nullopt;
}

} // namespace torvel
