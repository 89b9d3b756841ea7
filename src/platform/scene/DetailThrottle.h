#pragma once
// What an updater far from the DetailFocus keeps between the frames it skips:
// the time they lasted, so that when it runs again it catches up in one
// update and nothing far runs slow, and its phase, so that the far updaters
// are spread over the frames of a stride instead of all running on one.
#include "platform/core/Math.h"

#include <cstddef>
#include <optional>

namespace torvel {

class Scene;

class DetailThrottle {
public:
    // The time to advance by on this frame, or nothing: near the focus every
    // frame by its deltaTime; far from it on one frame in
    // DetailFocus::kFarStride, by the time since it last ran.
    std::optional<float> due(const Scene& scene, const Vec3& position, float deltaTime);

private:
    float m_pending = 0.0f;
    std::optional<std::size_t> m_phase;  // taken from the focus when first far
};

} // namespace torvel
