#pragma once
// The animation stage of the frame: advances every active Animator of the
// scene by the frame's game deltaTime, in the order they were first enabled,
// so runs repeat. Animators join it themselves; the application adds it at
// start (ensure) so that it is never added while another stage is running.
#include "platform/core/Ref.h"
#include "platform/scene/SceneService.h"

#include <vector>

namespace torvel {

class Animator;

class AnimationService final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Animation; }
    static AnimationService& ensure(Scene& scene);

    void add(Animator& animator);
    void animate(Scene& scene, float deltaTime) override;
    std::size_t animatorCount() const { return m_animators.size(); }

private:
    void compact();

    std::vector<Ref<Animator>> m_animators;
};

} // namespace torvel
