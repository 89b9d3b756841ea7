#pragma once
// The scene's static world as navigation geometry: every active, enabled,
// solid collider with no RigidBody on its object or above it, on a layer in the
// mask. Boxes go in exactly; spheres, capsules and convex meshes go in as the
// box around them in their own frame, which can only make walkable space
// smaller, never invent a path through a solid.
#include "platform/nav/NavGeometry.h"

#include <cstdint>

namespace torvel {

class Scene;

NavGeometry collectStaticGeometry(Scene& scene, std::uint32_t layerMask = 0xffffffffu);

} // namespace torvel
