/*
 * Turns two layer masks into ignored pairs in the scene's physics world, once, when the component
 * is created.
 */
#include "game/frame/LayerCollisionIgnores.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {

namespace {
const auto registeredLayerCollisionIgnores = ComponentType<LayerCollisionIgnores>("LayerCollisionIgnores")
                            .layerMaskField("layer", &LayerCollisionIgnores::layer)
                            .layerMaskField("ignores", &LayerCollisionIgnores::ignores);
}

void LayerCollisionIgnores::created()
{
    // Unsigned, so that layer 31, the sign bit of the field, is an ordinary mask bit.
    const auto layers = static_cast<std::uint32_t>(layer);
    const auto ignored = static_cast<std::uint32_t>(ignores);
    if (layers == 0 || ignored == 0)
        return;
    PhysicsWorld& world = PhysicsWorld::of(scene());
    // With layer = 5 and ignores = 8, the pairs (0, 3) and (2, 3) are switched off.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (LayerMask::contains(layers, a) && LayerMask::contains(ignored, b))
                world.ignoreLayerCollision(a, b);
}

} // namespace torvel
