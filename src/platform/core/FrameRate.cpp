/*
 * Passes the target frame rate through to the current AppContext and derives the headless step
 * from it: a target of 50 gives 0.02.
 */
#include "platform/core/FrameRate.h"

#include "platform/core/AppContext.h"

namespace torvel {

int FrameRate::target() { return AppContext::current().targetFrameRate; }

void FrameRate::setTarget(int framesPerSecond) { AppContext::current().targetFrameRate = framesPerSecond; }

float FrameRate::headlessStep()
{
    const int fps = target() > 0 ? target() : kDefault;
    return 1.0f / static_cast<float>(fps);
}

} // namespace torvel
