#include "platform/scene/DetailThrottle.h"

#include "platform/scene/DetailFocus.h"
#include "platform/scene/Scene.h"

namespace torvel {

std::optional<float> DetailThrottle::due(const Scene& scene, const Vec3& position, float deltaTime)
{
    m_pending += deltaTime;
    if (DetailFocus* focus = DetailFocus::of(scene); focus && focus->isFar(position)) {
        if (!m_phase)
            m_phase = focus->takePhase();
        const auto frame = static_cast<std::size_t>(scene.clock().frameCount());
        if ((frame + *m_phase) % DetailFocus::kFarStride != 0)
            return std::nullopt;
    }
    const float elapsed = m_pending;
    m_pending = 0.0f;
    return elapsed;
}

} // namespace torvel
