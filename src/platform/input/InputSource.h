#pragma once
// A device or script that feeds the touch controls. The input service polls
// every source once at the start of each frame; a source reports what changed
// since the last poll through an InputFeed: button presses and releases in the
// order they happened (so a tap shorter than a frame is not lost) and the
// current value of the axes it drives.
#include "platform/core/Math.h"

#include <string_view>

namespace torvel {

struct InputTime {
    double realtime = 0.0;  // seconds of the scene's real clock at this frame
    float deltaTime = 0.0f; // real seconds since the previous frame
};

class InputFeed {
public:
    virtual ~InputFeed() = default;
    // A press of a button this source already holds, or a release of one it
    // does not, is ignored.
    virtual void press(std::string_view button) = 0;
    virtual void release(std::string_view button) = 0;
    // Holds until the source sets it again.
    virtual void setAxis(std::string_view axis, Vec2 value) = 0;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(const InputTime& time, InputFeed& feed) = 0;
};

} // namespace torvel
