/*
 * Turns an object's active children into an ordered list of positions, and finds such a path in a
 * scene by its object's name.
 */
#include "platform/ai/WaypointPath.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

const auto registeredWaypointPath = ComponentType<WaypointPath>("WaypointPath");

} // namespace

std::vector<Vec3> WaypointPath::points() const
{
    std::vector<Vec3> out;
    for (SceneObject* child : transform().children())
        if (child->activeInHierarchy())
            out.push_back(child->transform().position());
    return out;
}

WaypointPath* WaypointPath::find(const Scene& scene, const std::string& name)
{
    WaypointPath* found = nullptr;
    scene.visitAll(
        [&](SceneObject& o) {
            if (o.name() == name)
                found = o.getComponent<WaypointPath>();
            // An object with the right name but no such component does not end the search; null
            // comes back when nothing matches.
            return found == nullptr;
        },
        false);
    return found;
}

} // namespace torvel
