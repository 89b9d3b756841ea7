#pragma once
// One run of the game on a scene: the services every scene needs are put in
// before its file loads (installServices), then frames run headless on the
// virtual clock (or windowed) until the asked-for seconds have passed or the
// player quits. A replay (--input) runs its frames by the script's recorded
// steps and then the fixed step, in a window as headless, so it repeats the
// run it was recorded from.
#include "launcher/Options.h"

#include <filesystem>

namespace torvel {

class Scene;

// Called on the new scene before its objects load.
void installServices(Scene& scene, const Options& options, bool headless, const std::filesystem::path& sceneFile);
// Returns the process exit code.
int runGame(Scene& scene, const Options& options, bool headless);

} // namespace torvel
