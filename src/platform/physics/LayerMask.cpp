/*
 * Joins the named layers' bits into one mask; an empty list gives 0.
 */
#include "platform/physics/LayerMask.h"

#include "platform/scene/Scene.h"

namespace torvel {

std::uint32_t LayerMask::ofNames(const Scene& scene, std::initializer_list<std::string> names)
{
    std::uint32_t mask = 0;
    for (const std::string& name : names)
        mask |= bit(scene.layerIndex(name));
    return mask;
}

} // namespace torvel
