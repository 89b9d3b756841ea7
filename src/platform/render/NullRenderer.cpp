/*
 * Collects a draw list each frame and keeps it for queries, replacing the previous frame's list.
 */
#include "platform/render/NullRenderer.h"

namespace torvel {

void NullRenderer::render(Scene& scene)
{
    m_last = DrawList::collect(scene, m_aspect);
    ++m_frames;
}

Camera* NullRenderer::activeCamera() const
{
    return m_last.cameras.empty() ? nullptr : m_last.cameras.back().camera.get();
}

} // namespace torvel
