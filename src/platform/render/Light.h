#pragma once
// A light. The scene's sun is a directional light: it shines along its
// object's forward direction, so turning the object turns the sun. Only the
// sun casts shadows. Fields only; the render service reads them each frame.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace torvel {

class Scene;

enum class LightType { Directional, Point };

class Light final : public Component {
public:
    LightType type = LightType::Directional;
    float intensity = 1.0f;
    Vec4 color{1.0f, 0.956f, 0.839f, 1.0f};
    float shadowStrength = 1.0f;  // 0: no darkening in shadow, 1: full
    bool shadows = true;
    float range = 10.0f;  // metres, point lights

    Vec3 direction() const;
};

} // namespace torvel
