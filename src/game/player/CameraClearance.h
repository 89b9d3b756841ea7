#pragma once
// Keeps the view clear where the follow camera stands: a character whose
// body comes within `clearRadius` of the camera (a townsperson walking
// through it, the player when a wall has pulled the camera into the head) is
// not drawn until it is out of reach again, so nobody fills the screen from
// inside. A whole character goes, found through the health of the body
// touched; anything else touched goes on its own. Runs in lateTick, after the
// camera has been placed, so it belongs after MyCameraController on the same
// object.
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace torvel {

class CameraClearance final : public Component {
public:
    std::int32_t clearLayers = 0;
    float clearRadius = 0.9f;

    // How many objects are hidden now, for tests and the debug view.
    std::size_t clearedCount() const { return m_cleared.size(); }

protected:
    void lateTick() override;
    void disabled() override;

private:
    std::vector<Ref<SceneObject>> objectsInReach();
    static void clear(SceneObject& owner, bool on);

    std::vector<Ref<SceneObject>> m_cleared;
};

} // namespace torvel
