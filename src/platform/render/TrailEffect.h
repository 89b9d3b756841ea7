#pragma once
// A trail behind a moving object: while emitting it drops a point wherever its
// object has moved at least `minVertexDistance`, and each point fades out over
// `time` seconds of game time. Switching the component off clears the trail,
// so switching it on again for the next swing starts a fresh one.
// Uses lateTick (after everything has moved this frame) and disabled.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <deque>

namespace torvel {

struct TrailPoint {
    Vec3 position{0.0f};
    float age = 0.0f;
};

class TrailEffect final : public Component {
public:
    float time = 0.5f;  // seconds a point lasts
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void clear() { m_points.clear(); }
    const std::deque<TrailPoint>& points() const { return m_points; }  // oldest first
    // One step of game time; lateTick calls it with the frame's delta time.
    void advance(float deltaTime);

protected:
    void lateTick() override;
    void disabled() override { clear(); }

private:
    std::deque<TrailPoint> m_points;
};

} // namespace torvel
