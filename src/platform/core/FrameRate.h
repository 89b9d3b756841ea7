#pragma once
// The frame rate the windowed loop paces itself to, and the frame step of
// headless runs. A value of 0 or less means "as fast as the display allows"
// windowed, and the default step headless. The value is the application
// context's (AppContext), so a scene that sets it sets it for the application.
#include "platform/core/AppContext.h"

namespace torvel {

class FrameRate {
public:
    static constexpr int kDefault = AppContext::kDefaultFrameRate;

    static int target();
    static void setTarget(int framesPerSecond);
    // The step a headless frame advances the virtual clocks by.
    static float headlessStep();
};

} // namespace torvel
