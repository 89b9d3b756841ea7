#pragma once
// The render service of headless runs and tests: draws nothing, and keeps
// what the last frame would have drawn (renderers, cameras, effects), so a
// test can ask what the player would see. Uses the render stage.
#include "platform/render/DrawList.h"
#include "platform/scene/SceneService.h"

namespace torvel {

class NullRenderer final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Render; }
    explicit NullRenderer(float aspect = 16.0f / 9.0f) : m_aspect(aspect) {}

    void render(Scene& scene) override;

    long frameCount() const { return m_frames; }
    const DrawList& lastFrame() const { return m_last; }
    std::size_t visibleRendererCount() const { return m_last.rendererCount(); }
    // The camera drawn last, whose picture covers the screen; nothing when no
    // camera is shown.
    Camera* activeCamera() const;

private:
    float m_aspect;
    long m_frames = 0;
    DrawList m_last;
};

} // namespace torvel
