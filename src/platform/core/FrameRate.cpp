#include "platform/core/FrameRate.h"

namespace torvel {
namespace {

int& targetValue()
{
    static int value = FrameRate::kDefault;
    return value;
}

} // namespace

int FrameRate::target() { return targetValue(); }

void FrameRate::setTarget(int framesPerSecond) { targetValue() = framesPerSecond; }

float FrameRate::headlessStep()
{
    const int fps = target() > 0 ? target() : kDefault;
    return 1.0f / static_cast<float>(fps);
}

} // namespace torvel
