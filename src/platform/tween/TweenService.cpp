/*
 * Steps the scene's running tweens once a frame and drops those that have stopped. A tween enters
 * through add, is advanced in animate until its last round ends or something stops it, and leaves
 * the list before its completion callback runs.
 */
#include "platform/tween/TweenService.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/ValueTween.h"

namespace torvel {

TweenService& TweenService::ensure(Scene& scene)
{
    if (auto* existing = scene.service<TweenService>())
        return *existing;
    return scene.addService<TweenService>();
}

void TweenService::add(std::shared_ptr<ValueTween> tween) { m_tweens.push_back(std::move(tween)); }

void TweenService::animate(Scene&, float deltaTime)
{
    // These second references keep a tween alive after the erase below has dropped it from
    // m_tweens, until its callback has run.
    std::vector<std::shared_ptr<ValueTween>> finished;
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        ValueTween& tween = *m_tweens[i];
        SceneObject* target = tween.target().get();
        if (tween.isStopped() || !target)
            tween.stop();
        else if (target->activeInHierarchy() && tween.advance(deltaTime))
            finished.push_back(m_tweens[i]);
    }
    std::erase_if(m_tweens, [](const std::shared_ptr<ValueTween>& t) { return t->isStopped(); });
    // Callbacks after the list is settled: they may start tweens of their own.
    for (auto& tween : finished)
        tween->complete();
}

} // namespace torvel
