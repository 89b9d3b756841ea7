/*
 * Counts an object's remaining time down in fixed steps, then hands it back to its pool.
 */
#include "game/frame/AutoDestroyer.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {
const auto registeredAutoDestroyer = ComponentType<AutoDestroyer>("AutoDestroyer").field("time", &AutoDestroyer::time);
}

void AutoDestroyer::started()
{
    m_remainTime = time;
    startRoutine(CountDown());
}

TimedRoutine AutoDestroyer::CountDown()
{
    for (;;) {
        co_await waitRealtime(kStep);
        m_remainTime -= kStep;
        // A time of 1.2 ends at the third step, after 1.5 s: 0.7, 0.2, then -0.3.
        if (m_remainTime <= 0.0f) {
            ObjectPool::of(scene()).giveBack(object());
            co_return;
        }
    }
}

} // namespace torvel
