#pragma once
// One run of the game: the services every scene needs are put in before its
// file loads (installServices), then frames run headless on the virtual clock
// (or windowed) until the asked-for seconds have passed or the player quits.
// When the game asks for another scene, the frame ends, the session loads it
// in place of the old one and the run goes on in it (in the same window). A replay (--input) runs its frames by the script's recorded
// steps and then the fixed step, in a window as headless, so it repeats the
// run it was recorded from.
#include "launcher/Options.h"
#include "platform/core/Clock.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace torvel {

class GameSession;
class InputRecorder;
class Scene;
class ScriptedInput;

// What a scene loaded in place of another takes over from it; empty for the first.
struct RunCarry {
    Clock clock;
    std::shared_ptr<ScriptedInput> replay;
    std::unique_ptr<InputRecorder> recorder;
    std::shared_ptr<std::ostream> trace;  // the gameplay trace's file, or null
};

// Called on the new scene before its objects load.
void installServices(Scene& scene, const Options& options, bool headless, const std::filesystem::path& sceneFile,
                     RunCarry& carry);
// Runs the session's scene, and the ones the game asks for after it. Returns
// the process exit code.
int runGame(GameSession& session, const Options& options, bool headless);

} // namespace torvel
