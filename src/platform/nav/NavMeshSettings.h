#pragma once
// What the scene asks of its navigation build: layers whose static colliders
// the mesh leaves out (roofs and awnings that stop the camera but under which
// people must still walk, and on top of which nobody should). One per scene,
// on any object; a scene without one builds from every layer. Fields only; the
// navigation service reads them when it bakes.
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class Scene;

class NavMeshSettings final : public Component {
public:
    std::uint32_t ignoredLayers = 0;

    static NavMeshSettings* find(const Scene& scene);
};

} // namespace torvel
