#pragma once
// The scenes of one run: the first one asked for on the command line, then
// each one the game asks for in its place (a reload from game over). Asked
// for at once (requestScene), the old scene goes before the new one loads;
// asked for in the background (loadSceneAsync), the new scene is built and its
// navigation baked between the old one's frames, one stage a frame, and it
// replaces the old one once ready and allowed. Either way the run's clock, gameplay trace, input script and recording go
// on into the new one, so `--seconds`, a replay and a trace span the whole run.
// The preference store stays: progress is saved as it changes. Writes the
// "sceneLoaded" event of every scene it loads.
#include "launcher/GameRun.h"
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

    // One stage of the background load, if one is asked for.
    void advanceLoad();
    // The background load is ready and allowed to replace the scene in front.
    bool activationDue() const;
    // Puts the scene loaded in the background in front, in place of the old one.
    Scene& activate();

private:
    RunCarry carryFrom(Scene* old);
    void started(Scene& scene);

    const Options& m_options;
    bool m_headless;
    PreferenceStore& m_store;
    SceneLoader m_loader;
    std::shared_ptr<std::ostream> m_trace;  // null without --trace
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<StoreTrace> m_storeTrace;
    std::unique_ptr<Scene> m_loading;  // the background load's scene, not yet in front
};

} // namespace torvel
