#include "launcher/GameRun.h"

#include "launcher/GameSession.h"
#include "launcher/PointerFeed.h"
#include "platform/app/EngineServices.h"
#include "platform/app/Window.h"
#include "platform/app/WindowedLoop.h"
#include "platform/core/AppContext.h"
#include "platform/core/FrameRate.h"
#include "platform/core/DataPaths.h"
#include "platform/ui/DataTextGlyphs.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputService.h"
#include "platform/input/KeyboardGamepadSource.h"
#include "platform/input/KeymapReader.h"
#include "platform/input/OnScreenSource.h"
#include "platform/input/ScriptedInput.h"
#include "platform/nav/NavigationService.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/OnScreenSurface.h"
#include "platform/ui/UiService.h"
#include "platform/core/Language.h"
#include "platform/core/Log.h"
#include "platform/core/UserDirs.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/PauseMenu.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

#include <functional>
#include <optional>

namespace torvel {
namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;

// The script replayed with --input, or nullptr.
std::shared_ptr<ScriptedInput> replayOf(const Scene& scene)
{
    const InputService* input = InputService::of(scene);
    return input ? input->replay() : nullptr;
}

// A replay runs its frames by the steps its script recorded, then by the
// fixed step; a run without one by the fixed step. The fixed step is read each
// frame: the scene may set its own frame rate.
std::function<float()> replaySteps(const Scene& scene)
{
    return [script = replayOf(scene)] {
        const std::optional<float> recorded = script ? script->takeStep() : std::nullopt;
        return recorded.value_or(FrameRate::headlessStep());
    };
}

// Unbounded, a recording replays for as long as it was played.
double headlessSeconds(const Scene& scene, const Options& options)
{
    if (options.seconds)
        return *options.seconds;
    const auto script = replayOf(scene);
    return script && !script->script().steps().empty() ? script->script().stepsDuration() : kDefaultHeadlessSeconds;
}

// Between two frames: steps a background load, then tells whether the game
// asked the application to quit or to change scenes.
using KeepRunning = std::function<bool()>;

KeepRunning keepRunningFor(GameSession& session)
{
    return [&session] {
        session.advanceLoad();
        const AppContext& app = AppContext::current();
        return !(app.quitRequested() || app.sceneRequested() || session.activationDue());
    };
}

int runHeadless(Scene& scene, const Options& options, const KeepRunning& keepRunning)
{
    const double seconds = headlessSeconds(scene, options);
    const auto step = replaySteps(scene);
    while (scene.clock().exactRealtime() + 1e-6 < seconds && keepRunning())
        scene.runFrame(step());
    return 0;
}

// Devices feed the touch controls; the GUI hears every event, the pause menu
// first, and the game's devices only those the menu leaves them.
void connectDevices(Scene& scene, Window& window, UiService& ui, const std::shared_ptr<DesktopShell>& shell)
{
    InputService& input = *InputService::of(scene);
    auto keys = input.addSource(std::make_shared<KeyboardGamepadSource>(shell->keymap()));
    keys->openAttachedControllers();
    auto onScreen = input.addSource(std::make_shared<OnScreenSource>(OnScreenLayout::standard(ui.displaySize())));
    ui.setTouchSurface(std::make_shared<OnScreenSurface>(onScreen));
    PointerFeed& pointer = scene.addService<PointerFeed>();
    PauseMenu& menu = scene.addService<PauseMenu>(scene, shell, keys);
    window.clearEventListeners();
    window.addEventListener([keys, &ui, &pointer, &menu](const SDL_Event& event) {
        const bool forMenu = menu.handleSdlEvent(event);
        ui.handleSdlEvent(event);
        if (forMenu)
            return;
        keys->handleSdlEvent(event);
        pointer.handleSdlEvent(event);
    });
}

// The saved settings, with what this run's command line says over them.
std::filesystem::path configFolder(const Options& options)
{
    return options.configDir.empty() ? UserDirs::config() : std::filesystem::path(options.configDir);
}

std::shared_ptr<DesktopShell> openDesktopShell(const Options& options)
{
    const std::filesystem::path configDir = configFolder(options);
    auto shell = std::make_shared<DesktopShell>(SettingsFile(configDir / SettingsFile::kFileName),
                                                PlayerKeymap::fromFile(DataPaths::file(KeymapReader::kDefaultFile)));
    const UserSettings& settings = shell->settings();
    if (options.fullscreen)
        shell->overrideWindowForRun(WindowMode::Fullscreen, settings.windowSize);
    if (options.windowed)
        shell->overrideWindowForRun(WindowMode::Windowed, settings.windowSize);
    if (options.resolution)
        shell->overrideWindowForRun(WindowMode::Windowed, {options.resolution->first, options.resolution->second});
    shell->setMuted(options.mute);
    return shell;
}

WindowSettings windowSettingsFor(const UserSettings& settings)
{
    WindowSettings window;
    const Resolution size = settings.resolutionFor(settings.windowMode);
    window.width = size.width;
    window.height = size.height;
    window.fullscreen = settings.windowMode == WindowMode::Fullscreen;
    return window;
}

int runInWindow(Scene& scene, const Options& options, Window& window, const KeepRunning& keepRunning,
                const std::shared_ptr<DesktopShell>& shell)
{
    installRenderer(scene, window);
    UiService::Options uiOptions;
    uiOptions.japaneseFont = true;
    uiOptions.extraGlyphs = DataTextGlyphs::collect(DataPaths::root());
    UiService& ui = scene.addService<UiService>(uiOptions);
    ui.attachWindow(window.sdlWindow(), window.glContext());
    connectDevices(scene, window, ui, shell);
    WindowedRun run{options.seconds, options.screenshotFile, keepRunning, {}};
    // A window replaying a script computes what a headless replay does, the
    // same frames on the same steps; it only paces them for the eye.
    if (replayOf(scene))
        run.frameStep = replaySteps(scene);
    const int code = runWindowed(scene, window, run);
    ui.detachWindow();
    return code;
}

// Baked now, from the cache when the scene file has not changed, so the
// first frame does not stall on it.
void bakeNavigation(Scene& scene)
{
    if (NavigationService* navigation = NavigationService::find(scene))
        navigation->bake();
}

// Loads the scene the game asked for, unless it asked to quit or the run is over.
bool goOn(GameSession& session, int code)
{
    AppContext& app = AppContext::current();
    const std::optional<std::string> next = app.takeSceneRequest();
    if (code != 0 || app.quitRequested())
        return false;
    if (next)
        session.load(*next);
    else if (session.activationDue())
        session.activate();
    else
        return false;
    return true;
}

} // namespace

void installServices(Scene& scene, const Options& options, bool headless, const std::filesystem::path& sceneFile,
                     RunCarry& carry)
{
    scene.clock() = carry.clock;
    EngineServiceConfig config;
    if (carry.replay || carry.recorder) {
        InputService& input = scene.addService<InputService>();
        if (carry.replay)
            input.setReplay(carry.replay);
        input.setRecorder(std::move(carry.recorder));
    } else {
        config.input = InputFiles{options.inputFile, options.recordFile};
    }
    config.navigation.sceneFile = sceneFile;
    config.headless = headless;
    installEngineServices(scene, config);
    if (carry.trace)
        scene.addService<GameplayTrace>(scene.clock(), carry.trace);
}

int runGame(GameSession& session, const Options& options, bool headless)
{
    if (!headless) {
        const auto shell = openDesktopShell(options);
        if (auto window = Window::open(windowSettingsFor(shell->settings()))) {
            Window::startGameControllers((configFolder(options) / "gamecontrollerdb.txt").string());
            shell->attachWindow(*window);
            shell->applyAll();
            if (!options.language.empty())  // the command line wins for this run
                Language::set(Language::parse(options.language));
            int code = 0;
            do {
                bakeNavigation(session.scene());
                code = runInWindow(session.scene(), options, *window, keepRunningFor(session), shell);
            } while (goOn(session, code));
            shell->detachWindow();
            return code;
        }
        Log::warning("no window could be opened; running headless");
    }
    if (!options.screenshotFile.empty())
        Log::warning("a screenshot needs a window; none is written headless");
    int code = 0;
    do {
        bakeNavigation(session.scene());
        session.scene().addService<NullRenderer>();
        code = runHeadless(session.scene(), options, keepRunningFor(session));
    } while (goOn(session, code));
    return code;
}

} // namespace torvel
