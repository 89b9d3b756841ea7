#pragma once
// One primitive of a character's body, placed on a child of its bone: the
// renderer draws it at the object's placement. Fields only; no hooks.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class BodySegment final : public Component {
public:
    std::string shape = "box";  // "box", "capsule" or "sphere"
    Vec3 size{0.1f};            // metres: full extents (a capsule: diameter, height, diameter)
    Vec4 color{1.0f};           // [r, g, b, a], 0 to 1
    std::string texture;        // a generated texture it samples, tinted by color; "" is plain

    bool isShown() const { return !m_clearedForCamera && isActiveAndEnabled(); }
    // Hidden while the camera stands inside or against the body.
    void clearForCamera(bool on) { m_clearedForCamera = on; }

private:
    bool m_clearedForCamera = false;
};

} // namespace torvel
