#pragma once
// A scene loading in the background while the one in front keeps running its
// frames: how far it has come (0 to 1; 0.9 once it is built and waits to be
// shown) and whether it may replace the scene in front when ready. The
// application steps it between frames and sets isDone once the new scene is
// in front. Held by the asker and by the application (AppContext).
#include <string>

namespace torvel {

struct SceneLoadOperation {
    static constexpr float kReadyProgress = 0.9f;

    std::string sceneName;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;

    bool waitsForActivation() const { return progress >= kReadyProgress && !isDone; }
};

} // namespace torvel
