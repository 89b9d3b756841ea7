#pragma once
// Lets an updater run on only one frame in `stride` while nobody looks at it
// closely (its owner decides when: far from the DetailFocus, say). It keeps
// the time of the frames skipped, so that when it runs it catches up in one
// update and nothing runs slow, and a phase, so that the throttled updaters
// are spread over the frames of a stride instead of all running on one.
#include <cstddef>
#include <optional>

namespace torvel {

class Scene;

class DetailThrottle {
public:
    // 1 runs every frame; a change applies from the next frame due.
    void setStride(int stride) { m_stride = stride < 1 ? 1 : stride; }
    int stride() const { return m_stride; }

    // The time to advance by on this frame, or nothing: with a stride of 1
    // every frame by its deltaTime, else on one frame in the stride by the
    // time since it last ran.
    std::optional<float> due(const Scene& scene, float deltaTime);

private:
    int m_stride = 1;
    float m_pending = 0.0f;
    std::optional<std::size_t> m_phase;  // taken when first throttled
};

} // namespace torvel
