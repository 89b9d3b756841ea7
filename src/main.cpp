// The torvel executable: reads the command line, opens the saved progress,
// loads the scene and runs it windowed or headless; "torvel prefs ..." works on
// the saved progress instead, and "torvel data-format FILE..." lays data files
// out in the house style.
#include "game/frame/FlowSettings.h"
#include "launcher/CommandLine.h"
#include "launcher/DataFormatCommand.h"
#include "launcher/GameData.h"
#include "launcher/GameRun.h"
#include "launcher/GameSession.h"
#include "launcher/PrefsCommand.h"
#include "launcher/RunSummary.h"
#include "platform/app/LocalAdService.h"
#include "platform/app/Window.h"
#include "platform/core/AppContext.h"
#include "platform/core/DataFileError.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Language.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/core/Random.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScriptError.h"
#include "platform/input/InputService.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreError.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"

#include <cstdlib>
#include <optional>
#include <iostream>

namespace {

using namespace torvel;

constexpr int kExitBadData = 2;
constexpr int kExitStore = 3;

std::shared_ptr<PreferenceStore> openStore(const Options& options)
{
    const std::filesystem::path dir = options.dataDir.empty() ? PreferenceStore::defaultDirectory()
                                                              : std::filesystem::path(options.dataDir);
    return std::make_shared<PreferenceStore>(dir / PreferenceStore::fileName);
}

// A recording that did not all reach its file is a failed run, not a quiet one.
void finishRecording(Scene& scene, const Options& options)
{
    InputService* input = InputService::of(scene);
    const std::unique_ptr<InputRecorder> recorder = input ? input->takeRecorder() : nullptr;
    if (recorder && !recorder->finish())
        throw std::runtime_error("cannot write the input recording " + options.recordFile);
}

int play(const Options& options, const std::shared_ptr<PreferenceStore>& store)
{
    const bool headless = options.headless || !Window::displayAvailable();
    AppContext::current().adverts = std::make_shared<LocalAdService>(FlowSettings::load().adverts, headless);
    GameSession session(options, headless, *store);
    session.load(options.scene);
    if (headless)
        Log::setQuiet(true);
    const int code = runGame(session, options, headless);
    finishRecording(session.scene(), options);
    // The scene in play at the end: after a reload, the new one.
    const nlohmann::json summary = makeRunSummary(session.scene(), options, store.get());
    if (!options.summaryFile.empty())
        writeRunSummary(summary, options.summaryFile);
    if (headless)
        std::cout << summary.dump() << '\n';
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (auto code = parseCommandLine(argc, argv, options))
        return *code;
    if (!options.dataFormatFiles.empty())
        return runDataFormatCommand(options.dataFormatFiles, std::cout, std::cerr);
    if (!options.language.empty())
        Language::set(Language::parse(options.language));
    DataPaths::setRoot(findGameData(options));
    // A run of the game gets the log file; the prefs commands do not turn it over.
    std::optional<LogFile> logFile;
    if (options.prefsCommand.empty())
        logFile.emplace(options.logFile.empty() ? LogFile::defaultPath() : std::filesystem::path(options.logFile));
    Log::info(std::string("torvel ") + TORVEL_VERSION + " starts; game data from " + DataPaths::root().string());
    Random::seed(options.seed);
    try {
        auto store = openStore(options);
        if (!options.prefsCommand.empty())
            return runPrefsCommand(options.prefsCommand, *store, std::cout, std::cerr);
        // The application's own state; every scene made from here on runs in it.
        AppContext app;
        app.preferences = store;
        const AppContext::Installed installed(app);
        return play(options, store);
    } catch (const LoadError& e) {
        std::cerr << "torvel: " << e.what() << '\n';
        return kExitBadData;
    } catch (const InputScriptError& e) {
        std::cerr << "torvel: " << e.what() << '\n';
        return kExitBadData;
    } catch (const DataFileError& e) {  // keymaps, sound recipes
        std::cerr << "torvel: " << e.what() << '\n';
        return kExitBadData;
    } catch (const StoreError& e) {
        std::cerr << "torvel: " << e.what() << '\n';
        return kExitStore;
    } catch (const std::exception& e) {
        std::cerr << "torvel: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
}
