#pragma once
// One run of the game on a loaded scene: the services every scene needs are
// put in, then frames run headless on the virtual clock (or windowed) until
// the asked-for seconds have passed or the player quits.
#include "app/Options.h"

#include <filesystem>

namespace torvel {

class Scene;

void installServices(Scene& scene, const Options& options, bool headless, const std::filesystem::path& sceneFile);
// Returns the process exit code.
int runGame(Scene& scene, const Options& options, bool headless);

} // namespace torvel
