#pragma once
// Puts a knocked-out puppet far from the detail focus to sleep once all its
// bodies have lain still for half a second. Bullet's own rule waits two
// seconds of stillness, which a town of fallen bodies pays for in full where
// nobody looks; near the focus, and in a scene without one, that rule alone
// holds. A sleeping body wakes as ever when something touches it or takes
// hold of it. Used by RagdollPuppet on every physics step of a dead puppet.
#include "platform/puppet/Muscle.h"

#include <vector>

namespace torvel {

class Scene;

class FarSettle {
public:
    static constexpr float kStillSeconds = 0.5f;

    void step(const Scene& scene, const std::vector<Muscle>& muscles, float dt);
    void forget() { m_stillFor = 0.0f; }

private:
    // Every body in the world, awake and slower than its own sleep speeds.
    static bool allStill(const std::vector<Muscle>& muscles);
    static bool isFar(const Scene& scene, const std::vector<Muscle>& muscles);

    float m_stillFor = 0.0f;
};

} // namespace torvel
