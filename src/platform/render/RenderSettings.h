#pragma once
// The scene's look as a whole: fog, ambient light, the sky material and which
// light is the sun. One per scene, on any object; a scene without one draws
// with the defaults below. Fields only; the render service reads them.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace torvel {

class Scene;

class RenderSettings final : public Component {
public:
    RenderSettings();

    bool fog = false;
    float fogDensity = 0.01f;  // exponential squared, per metre
    Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    Vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    Material skybox;       // a "Skybox/Procedural" material by default
    Ref<Light> sun;        // empty: the brightest shown directional light

    static RenderSettings* find(const Scene& scene);
    // The settings' sun when set and shown, else the brightest shown
    // directional light; nothing when the scene has none.
    static Light* sunOf(const Scene& scene);
};

} // namespace torvel
