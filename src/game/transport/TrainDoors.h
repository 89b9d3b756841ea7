#pragma once
// The sliding doors of a train. The train's door controller plays its open
// and closed states, whose clips send "SlideDoorsOpen" and "SlideDoorsClosed";
// each door then slides over `seconds` toward its closed place or that place
// plus `openOffset` (local metres). Tells riders where the doorways are.
// Uses started, tick.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class TrainDoors final : public Component {
public:
    std::vector<Ref<SceneObject>> doors;
    Vec3 openOffset{0.0f, 0.0f, 1.5f};
    float seconds = 1.0f;

    void SlideDoorsOpen() { m_opening = true; }
    void SlideDoorsClosed() { m_opening = false; }
    float openness() const { return m_openness; }  // 0 closed, 1 open
    // Where each door stands when closed, in world space: the doorway a rider
    // walks through, wherever the panel has slid to.
    std::vector<Vec3> doorways() const;

protected:
    void started() override;
    void tick() override;

private:
    std::vector<Vec3> m_closedAt;
    float m_openness = 0.0f;
    bool m_opening = false;
};

} // namespace torvel
