#pragma once
// The windowed frame loop: events, a paced frame of the scene (which renders
// and draws its GUI at its last stage), an optional screenshot of the final
// frame, and the buffer swap. A frame lasts the real time it took, or the
// caller's frameStep (a replay), the pacer then only keeping the display's
// rate. Ends when the asked-for seconds of the scene's real clock have passed,
// the window is closed, or the caller's keepRunning says so.
#include <functional>
#include <optional>
#include <string>

namespace torvel {

class Scene;
class Window;
class GlRenderer;

struct WindowedRun {
    std::optional<double> seconds;  // real seconds; none: until closed
    std::string screenshotFile;     // written from the last frame, before it is shown
    std::function<bool()> keepRunning;
    std::function<float()> frameStep;  // seconds of each frame; none: the real time it took
};

// Puts the GL render service on the scene, drawing into the window.
GlRenderer& installRenderer(Scene& scene, Window& window);
// Returns the exit code: 0, or 1 when the screenshot could not be written.
int runWindowed(Scene& scene, Window& window, const WindowedRun& run);

} // namespace torvel
