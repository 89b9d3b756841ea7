#pragma once
// A view of the scene. Every shown camera draws, in rising `depth`, over the
// whole screen, so a camera of higher depth that is shown (a car's own camera)
// covers the main one. The main camera is the first shown camera marked
// `isMain`. Fields only; the render service reads them each frame.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace torvel {

class Scene;

enum class CameraClear { Skybox, SolidColor, DepthOnly };

class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool isMain = false;
    int depth = 0;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // 0..1 across the screen (y up) and metres in front; z below 0 is behind.
    Vec3 worldToViewportPoint(const Vec3& world, float aspect) const;

    static Camera* main(Scene& scene);
    // Shown cameras in drawing order (depth, then scene order).
    static std::vector<Camera*> drawOrder(const Scene& scene);
};

} // namespace torvel
