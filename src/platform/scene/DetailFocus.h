#pragma once
// Where the world is watched from: the camera in use, on foot the one that
// follows the player, at the wheel the car's own. Far from it nobody looks
// closely, so what is beyond kFarDistance may be updated less often: calm
// people's trees and animation (DetailThrottle) and crowd agents
// (CrowdStride), each at a stride of its own; and a calm walker's body may
// stand in kinematically (RigidBody::setStandIn). A scene without a focus,
// such as a test world or an arena, keeps everything at full detail.
//
// Of several focuses the one enabled last is in use; when it goes, the last
// other one still enabled takes over. The focus point is read once a frame, at
// its first question: everything asked within a frame is measured from the
// same point.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstddef>

namespace torvel {

class DetailFocus final : public Component {
public:
    static constexpr float kFarDistance = 40.0f;

    // The focus of `scene` in use, or null when none is enabled.
    static DetailFocus* of(const Scene& scene);
    static bool isFar(const Scene& scene, const Vec3& position);

    bool isFar(const Vec3& position);
    // Phases for far updaters, handed out in turn so they spread evenly over
    // a stride; in the order they are first asked for, so runs repeat.
    std::size_t takePhase() { return m_phasesTaken++; }

protected:
    void enabled() override;
    void disabled() override;

private:
    Vec3 pointThisFrame();

    long m_pointFrame = -1;
    Vec3 m_point{0.0f};
    std::size_t m_phasesTaken = 0;
};

} // namespace torvel
