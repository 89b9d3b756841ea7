/*
 * Puts the input, animation and audio services into a scene, then runs its frames one after
 * another until the scene clock reaches the requested seconds.
 */
#include "app/GameRun.h"

#include "platform/anim/AnimationService.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/FrameRate.h"
#include "platform/input/InputInstall.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;

// The 1e-6 absorbs rounding in the summed clock: ten steps of 0.1 add up to 0.9999999999999999 as
// doubles, and a one-second run would otherwise take an eleventh frame. Zero seconds runs no
// frame.
int runHeadless(Scene& scene, const Options& options)
{
    const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
    // The step is read each frame: the scene may set its own frame rate.
    while (scene.clock().exactRealtime() + 1e-6 < seconds)
        scene.runFrame(FrameRate::headlessStep());
    return 0;
}

} // namespace

void installServices(Scene& scene, const Options& options, bool headless)
{
    installInput(scene, InputFiles{options.inputFile, options.recordFile});
    AnimationService::ensure(scene);
    scene.addService<AudioMixer>(AudioMixer::openDevice(headless));
}

int runGame(Scene& scene, const Options& options, bool headless)
{
    if (!headless)
        Log::warning("no window backend yet; running headless");
    return runHeadless(scene, options);
}

} // namespace torvel
