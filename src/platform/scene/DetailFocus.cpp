/*
 * Keeps one DetailFocus registered as the scene's singleton and answers whether a position is far
 * from it. enabled() takes the place over, disabled() hands it on, and the static calls go through
 * of(), where no usable focus means that nothing is far.
 */
#include "platform/scene/DetailFocus.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <typeindex>

namespace torvel {
namespace {

const auto registeredDetailFocus = ComponentType<DetailFocus>("DetailFocus");

} // namespace

DetailFocus* DetailFocus::of(const Scene& scene)
{
    DetailFocus* focus = scene.singleton<DetailFocus>();
    // Needed because disabled() leaves this one registered when it finds no successor.
    return focus && focus->isActiveAndEnabled() ? focus : nullptr;
}

bool DetailFocus::isFar(const Scene& scene, const Vec3& position)
{
    DetailFocus* focus = of(scene);
    return focus && focus->isFar(position);
}

bool DetailFocus::isFar(const Vec3& position)
{
    const Vec3 offset = position - pointThisFrame();
    // Compares squares to avoid a root: an offset of (24, 0, 32) gives 1600, exactly 40 squared,
    // and is not yet far.
    return glm::dot(offset, offset) > kFarDistance * kFarDistance;
}

void DetailFocus::enabled() { scene().setSingleton(std::type_index(typeid(DetailFocus)), *this); }

// Only when a camera is switched off, such as the car's when the player gets
// out, so one walk of the scene is cheap enough.
void DetailFocus::disabled()
{
    if (scene().singleton<DetailFocus>() != this)
        return;
    DetailFocus* successor = nullptr;
    for (DetailFocus* other : scene().findObjectsOfType<DetailFocus>())
        if (other != this && other->isEnabled())
            successor = other;
    if (successor)
        scene().setSingleton(std::type_index(typeid(DetailFocus)), *successor);
}

Vec3 DetailFocus::pointThisFrame()
{
    const long frame = scene().clock().frameCount();
    if (frame != m_pointFrame) {
        m_pointFrame = frame;
        m_point = object().transform().position();
    }
    return m_point;
}

} // namespace torvel
