#pragma once
// The scene's trains, as the TrainManagers list themselves when they are
// created, so a person can find them without walking the whole scene: a town
// that spawns hundreds of riders would walk it once for each. It answers as a
// walk of the active hierarchy would, in that walk's order. A service with
// no stage of its own; TrainManager joins it in created.
#include "platform/core/Ref.h"
#include "platform/scene/SceneService.h"

#include <vector>

namespace torvel {

class Scene;
class TrainManager;

class TrainRoster final : public SceneService {
public:
    static TrainRoster& ensure(Scene& scene);

    void add(TrainManager& train);
    // The trains still in the scene on objects active in the hierarchy, in
    // hierarchy order (roots in order, each object before its children).
    std::vector<TrainManager*> activeTrains() const;

private:
    std::vector<Ref<TrainManager>> m_trains;  // in the order they were created
};

} // namespace torvel
