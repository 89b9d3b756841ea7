#pragma once
// A named route: the object carrying this component is the path, found by its
// name, and its active children, in child order, are the points. Moving a child
// moves the point; nothing is cached. No hooks.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace torvel {

class WaypointPath final : public Component {
public:
    std::vector<Vec3> points() const;

    // The first path, in hierarchy order, on an active object of that name.
    static WaypointPath* find(const Scene& scene, const std::string& name);
};

} // namespace torvel
