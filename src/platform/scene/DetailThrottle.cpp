#include "platform/scene/DetailThrottle.h"

#include "platform/scene/DetailFocus.h"
#include "platform/scene/Scene.h"

namespace torvel {

std::optional<float> DetailThrottle::due(const Scene& scene, float deltaTime)
{
    m_pending += deltaTime;
    // The first frame always runs, so that nothing is ever shown unposed or
    // waits a stride for its first thought.
    if (m_stride > 1 && !m_phase) {
        DetailFocus* focus = DetailFocus::of(scene);
        m_phase = focus ? focus->takePhase() : 0;
    } else if (m_stride > 1) {
        const auto frame = static_cast<std::size_t>(scene.clock().frameCount());
        if ((frame + *m_phase) % static_cast<std::size_t>(m_stride) != 0)
            return std::nullopt;
    }
    const float elapsed = m_pending;
    m_pending = 0.0f;
    return elapsed;
}

} // namespace torvel
