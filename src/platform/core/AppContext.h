#pragma once
// What belongs to the running application rather than to one scene: the
// preference store, the target frame rate, which scene is in front (the one
// whose frame ran last) and which one is running hooks right now, and what the
// game asked of the application (another scene, or to quit). The
// loop owns one and installs it for its lifetime; with none installed (tests,
// tools) a default one serves, with no store and the default frame rate.
// Everything a scene owns (its objects, services, input, singletons) is found
// through the scene, never through a process-wide pointer of its own; see
// docs/contexts.md.
#include "platform/core/SceneLoadOperation.h"

#include <memory>
#include <optional>
#include <string>

namespace torvel {

class AdService;
class PreferenceStore;
class Scene;

struct ScreenResolution {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

class AppContext {
public:
    static constexpr int kDefaultFrameRate = 30;

    AppContext() = default;
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The installed context, or the default one.
    static AppContext& current();

    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<AdService> adverts;  // none: no advert is ever ready
    int targetFrameRate = kDefaultFrameRate;
    // The player's volumes, 0 to 1; every scene's mixer applies them, so a
    // change is heard at once and carries over to the next scene.
    struct Volumes {
        float master = 1.0f;
        float music = 1.0f;
        float effects = 1.0f;
    } volumes;

    // The scene whose hooks run now (a frame, or a load bringing up its
    // objects), else the front scene; nullptr when there is none.
    Scene* currentScene() const { return m_runningScene ? m_runningScene : m_frontScene; }
    Scene* frontScene() const { return m_frontScene; }

    // Asked for by the game during a frame; the loop acts on it after the
    // frame, so no hook ever runs on a scene that is being replaced. The
    // last scene asked for wins.
    void requestScene(std::string name) { m_requestedScene = std::move(name); }
    std::optional<std::string> takeSceneRequest();
    bool sceneRequested() const { return m_requestedScene.has_value(); }
    // Starts loading a scene beside the one in front; the loop steps it
    // between frames and puts it in front once it is ready and allowed. A
    // second load while one runs replaces the first.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string name);
    const std::shared_ptr<SceneLoadOperation>& pendingLoad() const { return m_pendingLoad; }
    void clearPendingLoad() { m_pendingLoad.reset(); }
    // Applied by a windowed run before its next frame; headless, kept unread.
    void requestResolution(ScreenResolution resolution) { m_requestedResolution = resolution; }
    std::optional<ScreenResolution> takeResolutionRequest();
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Installs a context for the lifetime of the guard and puts the previous
    // one back after.
    class Installed {
    public:
        explicit Installed(AppContext& context);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        AppContext* m_previous;
    };

private:
    // Kept by Scene alone: a scene clears both when it goes, so neither can
    // point at a scene that no longer exists.
    friend class Scene;
    Scene* m_frontScene = nullptr;
    Scene* m_runningScene = nullptr;
    std::optional<std::string> m_requestedScene;
    std::shared_ptr<SceneLoadOperation> m_pendingLoad;
    std::optional<ScreenResolution> m_requestedResolution;
    bool m_quitRequested = false;
};

} // namespace torvel
