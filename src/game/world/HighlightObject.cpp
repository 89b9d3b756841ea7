/*
 * Starts looping tweens on the object that carries the component and then leaves them alone: there
 * is no tick, and nothing here stops a tween. started reads the flags once, so a flag changed
 * later has no effect until the matching method is called. The pulse and the move are built in
 * their own methods, while the three turn handlers differ only in the axis and rotation component
 * they hand to halfRound, each passing itself along as the callback.
 */
#include "game/world/HighlightObject.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/ValueTween.h"

namespace torvel {
namespace {

const auto registeredHighlightObject =
    ComponentType<HighlightObject>("HighlightObject")
        .field("autoHighlight", &HighlightObject::autoHighlight)
        .field("isScale", &HighlightObject::isScale)
        .field("highLightScale", &HighlightObject::highLightScale)
        .field("highLightInterval", &HighlightObject::highLightInterval)
        .field("isRotate", &HighlightObject::isRotate)
        .field("isRotateX", &HighlightObject::isRotateX)
        .field("isRotateY", &HighlightObject::isRotateY)
        .field("rotateTime", &HighlightObject::rotateTime)
        .field("autoUpDown", &HighlightObject::autoUpDown)
        .field("upDownRange", &HighlightObject::upDownRange)
        .operation("Highlight", &HighlightObject::Highlight)
        .operation("OnCompletionHalfRoundHandler", &HighlightObject::OnCompletionHalfRoundHandler)
        .operation("OnCompletionHalfRoundHandlerX", &HighlightObject::OnCompletionHalfRoundHandlerX)
        .operation("OnCompletionHalfRoundHandlerY", &HighlightObject::OnCompletionHalfRoundHandlerY)
        .operation("UpDown", &HighlightObject::UpDown);

constexpr float kUpDownSeconds = 0.7f;

} // namespace

void HighlightObject::started()
{
    _defPos = transform().position();
    // Taken before Highlight runs, because the peak is a multiple of this scale. With a scale of 2
    // and highLightScale 1.1 the pulse goes between 2 and 2.2 in x and y.
    _defScale = transform().localScale();
    if (autoHighlight)
        Highlight();
    if (isRotate)
        OnCompletionHalfRoundHandler();
    if (isRotateX)
        OnCompletionHalfRoundHandlerX();
    if (isRotateY)
        OnCompletionHalfRoundHandlerY();
    else if (autoUpDown)
        UpDown();
}

// The pulse flattens z to 0 at its peak: meant for flat markers and signs.
void HighlightObject::Highlight()
{
    // An inactive object gets no tween at all, and nothing tries again when it becomes active.
    if (!object().activeSelf() || !isScale)
        return;
    const Vec3 peak(_defScale.x * highLightScale, _defScale.y * highLightScale, 0.0f);
    ValueTween::scale(object(), peak, highLightInterval)
        .loop(TweenLoop::PingPong)
        .ease(TweenEase::InOutCubic)
        .start();
}

void HighlightObject::OnCompletionHalfRoundHandler()
{
    halfRound(Vec3(0, 0, 1), transform().localRotation().y, &HighlightObject::OnCompletionHalfRoundHandler);
}

void HighlightObject::OnCompletionHalfRoundHandlerX()
{
    halfRound(Vec3(1, 0, 0), transform().localRotation().x, &HighlightObject::OnCompletionHalfRoundHandlerX);
}

void HighlightObject::OnCompletionHalfRoundHandlerY()
{
    halfRound(Vec3(0, 1, 0), transform().localRotation().y, &HighlightObject::OnCompletionHalfRoundHandlerY);
}

void HighlightObject::UpDown()
{
    if (!object().activeSelf())
        return;
    // The range is an offset, not a position: the default of -2 takes an object at local x 5 to 3
    // and back, 0.7 seconds each way.
    ValueTween::moveLocalBy(object(), Vec3(upDownRange, 0.0f, 0.0f), kUpDownSeconds)
        .loop(TweenLoop::PingPong)
        .ease(TweenEase::InOutSine)
        .start();
}

// A repeating tween runs for ever, so its completion callback (the handler
// itself) only matters to a caller that gives the tween an end.
void HighlightObject::halfRound(const Vec3& axis, float component, void (HighlightObject::*again)())
{
    // Both angles take the same rotateTime, so the whole turn runs twice as fast: over 2 seconds,
    // 180 degrees a second against 90.
    const float degrees = component >= 1.0f ? 360.0f : 180.0f;
    ValueTween::rotateAroundLocal(object(), axis, degrees, rotateTime)
        .loop(TweenLoop::Repeat)
        .ease(TweenEase::Linear)
        .onComplete([self = ref<HighlightObject>(), again] {
            // The callback holds a Ref, so it does nothing once the component is gone.
            if (HighlightObject* h = self.get())
                (h->*again)();
        })
        .start();
}

} // namespace torvel
