#pragma once
// Runs the real torvel binary on a scene, headless or in a window, with its
// progress in a temporary folder, and reads back what a player's run leaves:
// the summary it wrote, what `torvel prefs show` prints afterwards and, when
// asked for, the gameplay trace it wrote.
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace torvel::test {

struct HeadlessRun {
    int exitCode = -1;
    nlohmann::json summary;
    nlohmann::json prefs;
    std::string trace;  // the trace file as written, byte for byte
};

inline std::string dataFile(const std::string& relative)
{
    return std::string(TORVEL_SOURCE_DATA_DIR) + "/" + relative;
}

inline nlohmann::json readJson(const std::string& file)
{
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

inline std::string readText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs torvel with `arguments` (scene, input, window or not) for `seconds`
// (none: as long as torvel decides) with seed 1 and its progress in `dir`, and
// reads back what the run left.
inline HeadlessRun playTorvel(const TempStoreDir& dir, const std::string& arguments, std::optional<double> seconds,
                              bool traced = false)
{
    const std::string summary = (dir.path() / "summary.json").string();
    const std::string trace = (dir.path() / "trace.jsonl").string();
    const std::string command = quoted(TORVEL_BINARY) + " " + arguments + " --seed 1" +
                                (seconds ? " --seconds " + std::to_string(*seconds) : "") + " --data-dir " +
                                quoted(dir.path().string()) + (traced ? " --trace " + quoted(trace) : "") +
                                " --summary " + quoted(summary) + " >/dev/null 2>&1";
    HeadlessRun run;
    run.exitCode = std::system(command.c_str());
    run.summary = readJson(summary);
    if (traced)
        run.trace = readText(trace);
    const std::string show =
        quoted(TORVEL_BINARY) + " prefs show --data-dir " + quoted(dir.path().string()) + " 2>/dev/null";
    run.prefs = nlohmann::json::parse(captureOutput(show), nullptr, false);
    return run;
}

// `script` is a file under data/, or empty for a run without input;
// `language` is given as --lang, or left to the system when empty.
inline HeadlessRun playHeadless(const TempStoreDir& dir, const std::string& scene, const std::string& script,
                                double seconds, bool traced = false, const std::string& language = "")
{
    return playTorvel(dir,
                      "--headless --scene " + scene + (script.empty() ? "" : " --input " + quoted(dataFile(script))) +
                          (language.empty() ? "" : " --lang " + language),
                      seconds, traced);
}

} // namespace torvel::test
