#include "game/transport/TrainRoster.h"

#include "game/transport/TrainManager.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cstddef>

namespace torvel {
namespace {

std::size_t trainRosterIndexAmong(const std::vector<SceneObject*>& siblings, const SceneObject& object)
{
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &object) - siblings.begin());
}

// Where an object stands in a walk of the hierarchy: its root's place among
// the roots, then its place among the children at each level down.
// Comparing these paths orders objects as the walk meets them.
std::vector<std::size_t> trainRosterHierarchyPath(const SceneObject& object)
{
    std::vector<std::size_t> path;
    const SceneObject* at = &object;
    for (const SceneObject* parent = at->transform().parentObject(); parent;
         at = parent, parent = at->transform().parentObject())
        path.push_back(trainRosterIndexAmong(parent->transform().children(), *at));
    path.push_back(trainRosterIndexAmong(at->scene().roots(), *at));
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

TrainRoster& TrainRoster::ensure(Scene& scene)
{
    if (auto* existing = scene.service<TrainRoster>())
        return *existing;
    return scene.addService<TrainRoster>();
}

void TrainRoster::add(TrainManager& train) { m_trains.push_back(train.ref<TrainManager>()); }

std::vector<TrainManager*> TrainRoster::activeTrains() const
{
    struct Placed {
        std::vector<std::size_t> path;
        TrainManager* train;
    };
    std::vector<Placed> placed;
    for (const Ref<TrainManager>& ref : m_trains)
        if (TrainManager* train = ref.get(); train && train->object().activeInHierarchy())
            placed.push_back({trainRosterHierarchyPath(train->object()), train});
    // Stable: two trains on one object stay in the order of its components,
    // which is the order they were created in.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.path < b.path; });
    std::vector<TrainManager*> trains;
    trains.reserve(placed.size());
    for (const Placed& p : placed)
        trains.push_back(p.train);
    return trains;
}

} // namespace torvel
