#pragma once
// Puts the touch controls on a scene for a run of the game: an InputService,
// the input script to replay (--input) and the recording to write (--record).
// Devices (keyboard and gamepad, on-screen controls) are added by the window
// code, which owns the events that feed them.
#include <filesystem>

namespace torvel {

class InputService;
class Scene;

struct InputFiles {
    std::filesystem::path script;  // empty: no replay
    std::filesystem::path record;  // empty: no recording
};

// Throws InputScriptError for a script that cannot be read or parsed, or a
// recording that cannot be created. A scene that already has a service keeps it.
InputService& installInput(Scene& scene, const InputFiles& files);

} // namespace torvel
