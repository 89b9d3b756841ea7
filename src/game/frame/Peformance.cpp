/*
 * Applies the component's frame rate once, on creation; changing the field later does not reach
 * the platform.
 */
#include "game/frame/Peformance.h"

#include "platform/core/FrameRate.h"
#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredPeformance = ComponentType<Peformance>("Peformance").field("targetFrameRate", &Peformance::targetFrameRate);
}

void Peformance::created() { FrameRate::setTarget(targetFrameRate); }

} // namespace torvel
