/*
 * Keeps a depth texture and the framebuffer that writes to it. create() must succeed before either
 * bind call is of use; each frame the depth pass draws between bindForWriting() and the caller's
 * own framebuffer change, then bindForReading() hands the texture to the surface pass.
 * lightViewProjection() holds no state, so the same matrix can serve both passes.
 */
#include "platform/render/gl/GlShadowMap.h"

#include "platform/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace torvel {

GlShadowMap::~GlShadowMap()
{
    // After abandon() or a failed create() both names are 0, so no GL call is made here.
    if (m_texture)
        gl().DeleteTextures(1, &m_texture);
    if (m_framebuffer)
        gl().DeleteFramebuffers(1, &m_framebuffer);
}

bool GlShadowMap::create()
{
    GlApi& g = gl();
    g.GenTextures(1, &m_texture);
    g.BindTexture(GL_TEXTURE_2D, m_texture);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.GenFramebuffers(1, &m_framebuffer);
    g.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise report the framebuffer as incomplete.
    g.DrawBuffer(GL_NONE);
    g.ReadBuffer(GL_NONE);
    const bool complete = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::warning("shadow map framebuffer incomplete; drawing without shadows");
        g.DeleteFramebuffers(1, &m_framebuffer);
        g.DeleteTextures(1, &m_texture);
        // Zeroed names make valid() false and keep the destructor from deleting them again.
        m_framebuffer = m_texture = 0;
    }
    return complete;
}

Mat4 GlShadowMap::lightViewProjection(const Vec3& direction, const Vec3& focus)
{
    // A near-zero direction cannot be normalised without yielding NaNs, so light then falls
    // straight down.
    const Vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, -1, 0);
    // lookAt needs an up vector that is not parallel to the view; a nearly vertical sun takes Z
    // instead of Y.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // With kRadius 40 the depth is 160, which puts the eye 80 metres before the focus and the
    // focus halfway through the range.
    const float depth = kRadius * 4.0f;
    // Snapped to whole texels across the sun's view, so that shadow edges do
    // not crawl as the camera moves.
    Mat4 view = glm::lookAt(focus - dir * depth * 0.5f, focus, up);
    const float texel = 2.0f * kRadius / static_cast<float>(kSize);
    Vec4 origin = view * Vec4(focus, 1.0f);
    const Vec4 snapped(std::floor(origin.x / texel) * texel, std::floor(origin.y / texel) * texel, origin.z, 1.0f);
    view = glm::translate(Mat4(1.0f), Vec3(snapped - origin)) * view;
    return glm::ortho(-kRadius, kRadius, -kRadius, kRadius, 0.1f, depth) * view;
}

void GlShadowMap::bindForWriting() const
{
    // The framebuffer and viewport stay changed, so the caller must restore both. The clear obeys
    // the depth mask: depth writes must be on.
    GlApi& g = gl();
    g.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    g.Viewport(0, 0, kSize, kSize);
    g.Clear(GL_DEPTH_BUFFER_BIT);
}

void GlShadowMap::bindForReading(GLenum unit) const
{
    gl().ActiveTexture(unit);
    gl().BindTexture(GL_TEXTURE_2D, m_texture);
}

} // namespace torvel
