#pragma once
// The one place a run puts the engine's services on its scene, before the
// scene file loads, in frame order: input, physics (Bullet), navigation
// (Detour's crowd, stepped after Bullet in the physics stage), animation,
// audio. Renderer and GUI follow once the run knows whether it has a window.
// Services also keep their places (ServicePlace) if added later, so a scene
// built from code gets the same order whatever it adds first.
#include "platform/input/InputInstall.h"
#include "platform/nav/NavigationService.h"

namespace torvel {

class Scene;

struct EngineServiceConfig {
    InputFiles input;
    NavigationConfig navigation;
    bool headless = true;  // audio without a device
};

void installEngineServices(Scene& scene, const EngineServiceConfig& config);

} // namespace torvel
