/*
 * Keeps the list of enabled animators and steps them once per frame. add and compact share each
 * animator's m_registered flag, which must agree with its presence in the list.
 */
#include "platform/anim/AnimationService.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <optional>

namespace torvel {

AnimationService& AnimationService::ensure(Scene& scene)
{
    if (auto* existing = scene.service<AnimationService>())
        return *existing;
    return scene.addService<AnimationService>();
}

void AnimationService::add(Animator& animator)
{
    if (animator.m_registered)
        return;
    animator.m_registered = true;
    m_animators.push_back(animator.ref<Animator>());
}

void AnimationService::animate(Scene& scene, float deltaTime)
{
    compact();
    // By index up to the count at the start: an animator enabled by a clip
    // event joins from the next frame.
    const std::size_t count = m_animators.size();
    // Each entry is checked again here, since an earlier animator's events may have removed or
    // disabled a later one. An empty result from due skips the animator for this frame.
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = m_animators[i].get(); a && a->isActiveAndEnabled())
            if (const std::optional<float> elapsed = a->m_detail.due(scene, deltaTime))
                a->update(*elapsed);
}

void AnimationService::compact()
{
    std::erase_if(m_animators, [](const Ref<Animator>& r) {
        Animator* a = r.get();
        if (a && a->isActiveAndEnabled())
            return false;
        // Clearing the flag lets a disabled animator join again, at the end of the list. One
        // switched back on before the next compact keeps its old place.
        if (a)
            a->m_registered = false;
        return true;
    });
}

} // namespace torvel
