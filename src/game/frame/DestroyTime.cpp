/*
 * Registers the lifetime field and, at start, hands the object and that delay to the scene for
 * removal.
 */
#include "game/frame/DestroyTime.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {
const auto registeredDestroyTime = ComponentType<DestroyTime>("DestroyTime").field("m_lifeTime", &DestroyTime::m_lifeTime);
}

void DestroyTime::started() { scene().removeAfter(object(), m_lifeTime); }

} // namespace torvel
