/*
 * Runs the scene frame by frame until the window closes, keepRunning refuses or the time is up,
 * and ties the GL renderer to the window.
 */
#include "platform/app/WindowedLoop.h"

#include "platform/app/FramePacer.h"
#include "platform/app/Screenshot.h"
#include "platform/app/Window.h"
#include "platform/core/AppContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/Scene.h"

namespace torvel {

GlRenderer& installRenderer(Scene& scene, Window& window)
{
    GlRenderer::Target target;
    // Asks the window on every call, so a resize is seen; the window is held by reference and must
    // outlive this function object.
    target.drawableSize = [&window] { return window.drawableSize(); };
    target.context = window.contextToken();
    return scene.addService<GlRenderer>(std::move(target));
}

int runWindowed(Scene& scene, Window& window, const WindowedRun& run)
{
    FramePacer pacer;
    // The microsecond absorbs rounding: with 2 seconds asked for, a clock at 1.9999999 already
    // counts as done.
    const auto timeUp = [&] {
        return run.seconds && scene.clock().exactRealtime() + 1e-6 >= *run.seconds;
    };
    for (;;) {
        if (!window.pollEvents() || (run.keepRunning && !run.keepRunning()))
            return 0;
        if (const auto resolution = AppContext::current().takeResolutionRequest()) {
            window.setSize(resolution->width, resolution->height);
            window.setFullscreen(resolution->fullscreen);
        }
        const float took = pacer.nextFrame();
        scene.runFrame(run.frameStep ? run.frameStep() : took);
        const bool last = timeUp();
        // Must come before the swap, after which the back buffer's contents are undefined.
        if (last && !run.screenshotFile.empty() && !saveScreenshot(run.screenshotFile))
            return 1;
        window.swapBuffers();
        if (last)
            return 0;
    }
}

} // namespace torvel
