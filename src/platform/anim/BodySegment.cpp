/*
 * Registers BodySegment at program start with the four fields that data can set; the camera-hiding
 * flag is left out as run-time state.
 */
#include "platform/anim/BodySegment.h"

#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {

const auto registeredBodySegment = ComponentType<BodySegment>("BodySegment")
                            .field("shape", &BodySegment::shape)
                            .field("size", &BodySegment::size)
                            .field("color", &BodySegment::color)
                            .field("texture", &BodySegment::texture);

} // namespace
} // namespace torvel
