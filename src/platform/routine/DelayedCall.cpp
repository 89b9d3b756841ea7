/*
 * Acts through a flag shared with the scheduler's queued call: cancel() clears it, and a call
 * already run or dropped counts as not pending.
 */
#include "platform/routine/DelayedCall.h"

#include "platform/scene/Scene.h"

namespace torvel {

DelayedCall DelayedCall::after(Scene& scene, float seconds, std::function<void()> callback, TimeKind clock)
{
    return DelayedCall(scene.routines().schedule(seconds, std::move(callback), clock));
}

void DelayedCall::cancel()
{
    if (auto alive = m_alive.lock())
        *alive = false;
}

bool DelayedCall::pending() const
{
    auto alive = m_alive.lock();
    return alive && *alive;
}

} // namespace torvel
