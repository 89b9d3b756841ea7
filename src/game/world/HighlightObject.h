#pragma once
// Draws the eye to an object by tweens that run for as long as it exists: a
// pulsing scale, a steady turn about its local z, x or y axis, and a
// back-and-forth move along x. Which of them run is chosen by the flags when
// the object starts. A turn about y and the back-and-forth move never run
// together; the turn wins. Uses started; the tweens move in the frame's
// animation stage (TweenService).
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace torvel {

class HighlightObject final : public Component {
public:
    bool autoHighlight = false;
    bool isScale = true;
    float highLightScale = 1.1f;
    float highLightInterval = 0.5f;  // seconds of one half pulse
    bool isRotate = false;
    bool isRotateX = false;
    bool isRotateY = false;
    float rotateTime = 2.0f;  // seconds of one half turn
    bool autoUpDown = false;
    float upDownRange = -2.0f;

    void Highlight();
    void OnCompletionHalfRoundHandler();
    void OnCompletionHalfRoundHandlerX();
    void OnCompletionHalfRoundHandlerY();
    void UpDown();

protected:
    void started() override;

private:
    // One turn of rotateTime about `axis`, a whole turn when `component` of
    // the local rotation is 1 or more, else a half.
    void halfRound(const Vec3& axis, float component, void (HighlightObject::*again)());

    Vec3 _defPos{0.0f};
    Vec3 _defScale{1.0f};
};

} // namespace torvel
