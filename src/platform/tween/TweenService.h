#pragma once
// Moves every started ValueTween of a scene on, in the animation stage (after
// the animators), by the frame's game deltaTime, in the order they were
// started. A tween started during the stage (by a completion callback) moves
// from the next frame on. The application adds it at start; a scene built in
// code gets it with its first tween (ensure).
#include "platform/scene/SceneService.h"

#include <memory>
#include <vector>

namespace torvel {

class ValueTween;

class TweenService final : public SceneService {
public:
    static TweenService& ensure(Scene& scene);

    void add(std::shared_ptr<ValueTween> tween);
    void animate(Scene& scene, float deltaTime) override;
    std::size_t tweenCount() const { return m_tweens.size(); }

private:
    std::vector<std::shared_ptr<ValueTween>> m_tweens;
};

} // namespace torvel
