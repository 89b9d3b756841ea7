#pragma once
// The sun's shadow map: a square depth texture rendered from the sun over a
// box around the point the active camera looks at. Owns the framebuffer and
// the texture.
#include "platform/core/Math.h"
#include "platform/render/gl/GlApi.h"

namespace torvel {

class GlShadowMap {
public:
    static constexpr int kSize = 2048;
    static constexpr float kRadius = 40.0f;  // metres around the focus that get shadows

    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    bool create();
    void abandon() { m_framebuffer = m_texture = 0; }
    bool valid() const { return m_framebuffer != 0; }

    // The sun's view and projection for light travelling along `direction`.
    static Mat4 lightViewProjection(const Vec3& direction, const Vec3& focus);
    void bindForWriting() const;
    void bindForReading(GLenum unit) const;

private:
    GLuint m_framebuffer = 0;
    GLuint m_texture = 0;
};

} // namespace torvel
