/*
 * Ages a moving object's trail points and appends new ones at the back. Every point ages by the
 * same amount and new points start at zero, so the deque stays oldest first and expiry only has to
 * test the front.
 */
#include "platform/render/TrailEffect.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <glm/gtx/norm.hpp>

namespace torvel {
namespace {

const auto registeredTrailEffect = ComponentType<TrailEffect>("TrailEffect")
                            .field("time", &TrailEffect::time)
                            .field("startWidth", &TrailEffect::startWidth)
                            .field("endWidth", &TrailEffect::endWidth)
                            .field("startColor", &TrailEffect::startColor)
                            .field("endColor", &TrailEffect::endColor)
                            .field("minVertexDistance", &TrailEffect::minVertexDistance)
                            .field("emitting", &TrailEffect::emitting);

} // namespace

void TrailEffect::lateTick() { advance(scene().clock().deltaTime()); }

void TrailEffect::advance(float deltaTime)
{
    for (TrailPoint& p : m_points)
        p.age += deltaTime;
    while (!m_points.empty() && m_points.front().age >= time)
        m_points.pop_front();
    // Ageing and expiry come before this return, so a trail that stops emitting still fades out.
    if (!emitting)
        return;
    const Vec3 here = transform().position();
    // Clamped because squaring would turn -0.1 into a positive threshold; at zero, each emitting
    // step adds a point.
    const float minDistance = std::max(minVertexDistance, 0.0f);
    if (m_points.empty() || glm::distance2(m_points.back().position, here) >= minDistance * minDistance)
        m_points.push_back({here, 0.0f});
}

} // namespace torvel
