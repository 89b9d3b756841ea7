#pragma once
// Runs a behaviour tree on its object, one tick of the tree in every tick of
// the component, with the frame's game-time step (or, throttled, one tick in
// a few frames with the time since the last). The tree (field `tree`, an
// asset name under data/trees) is loaded in started; a tree that cannot be
// loaded is logged with the file and node and the task stays idle. When the
// tree finishes it starts over on the next frame unless restartOnComplete is
// off. A task loaded from a scene or prefab file checks its tree against its
// object then (TreeCheck), so a tree that cannot run fails the load.
// Operations: RestartTree. Uses loaded, started, tick.
#include "platform/ai/TaskStatus.h"
#include "platform/ai/TreeInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/DetailThrottle.h"

#include <memory>
#include <optional>
#include <string>

namespace torvel {

class BehaviourTreeTask final : public Component {
public:
    std::string tree;
    bool restartOnComplete = true;

    // Runs this tree instead of the named asset (tests, trees made in code).
    void setTree(std::shared_ptr<const BehaviourTree> asset);
    void RestartTree();

    // Ticked on one frame in `stride` only, with the time since its last
    // tick: for someone nobody looks at closely. 1, every frame, by default.
    void setDetailStride(int stride) { m_detail.setStride(stride); }

    // Running before the first tick and while idle.
    TaskStatus status() const { return m_status; }
    bool isRunningTree() const { return m_instance.has_value(); }
    Blackboard* blackboard() { return m_instance ? &m_instance->blackboard() : nullptr; }

protected:
    void loaded() override;
    void started() override;
    void tick() override;

private:
    std::optional<TreeInstance> m_instance;
    TaskStatus m_status = TaskStatus::Running;
    DetailThrottle m_detail;
};

} // namespace torvel
