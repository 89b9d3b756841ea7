/*
 * Locks the weak pointer for each call, so an expired tween reads as not running and stopping it
 * does nothing.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/ValueTween.h"

namespace torvel {

bool TweenHandle::running() const
{
    auto tween = m_tween.lock();
    return tween && !tween->isStopped() && tween->target();
}

void TweenHandle::stop()
{
    if (auto tween = m_tween.lock())
        tween->stop();
}

} // namespace torvel
