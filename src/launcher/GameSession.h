#pragma once
// The scenes of one run, one at a time: the first one asked for on the command
// line, then each one the game asks for in its place (a reload from game
// over). The old scene goes before the new one loads, so nothing of it is left
// to point at; the run's clock, gameplay trace, input script and recording go
// on into the new one, so `--seconds`, a replay and a trace span the whole run.
// The preference store stays: progress is saved as it changes. Writes the
// "sceneLoaded" event of every scene it loads.
#include "launcher/Options.h"
#include "platform/scene/SceneLoader.h"

#include <memory>
#include <ostream>
#include <string>

namespace torvel {

class PreferenceStore;
class Scene;
class StoreTrace;

class GameSession {
public:
    GameSession(const Options& options, bool headless, PreferenceStore& store);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Throws LoadError, InputScriptError.
    Scene& load(const std::string& sceneName);
    Scene& scene() { return *m_scene; }

private:
    const Options& m_options;
    bool m_headless;
    PreferenceStore& m_store;
    SceneLoader m_loader;
    std::shared_ptr<std::ostream> m_trace;  // null without --trace
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<StoreTrace> m_storeTrace;
};

} // namespace torvel
