#pragma once
// One run of a behaviour tree for one object: the per-node state (which child
// is running, repeat counts, wait clocks, the component each leaf calls), and
// the blackboard of values that actions stored. Leaves call an operation on the
// first enabled component, on the object and then on its children in hierarchy
// order, whose type has an operation of that name.
//
// Result conventions: an action with "store" puts the result in the blackboard
// and succeeds; without it, a bool result is Success/Failure, an int is a
// TaskStatus (0 Running, 1 Success, 2 Failure), nothing (void) is Success. A
// condition is Success only on a true bool. No such operation, or arguments it
// cannot take, is a Failure (and one warning per leaf).
//
// Composites remember their running child between ticks; a reactive one starts
// from its first child every tick and halts the running child when an earlier
// one decides. A repeat runs its child at most once per tick, so a forever
// repeat of an instant child cannot stall the frame.
#include "platform/ai/BehaviourTree.h"
#include "platform/ai/TaskStatus.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class Component;
class SceneObject;
struct OperationInfo;

using Blackboard = std::map<std::string, Value, std::less<>>;

class TreeInstance {
public:
    TreeInstance(std::shared_ptr<const BehaviourTree> tree, SceneObject& owner);

    TaskStatus tick(float deltaTime);
    void reset();  // halts whatever runs; the blackboard stays

    const BehaviourTree& tree() const { return *m_tree; }
    Blackboard& blackboard() { return m_blackboard; }

private:
    struct NodeState {
        bool running = false;
        int child = 0;     // sequence, selector: the running child
        int counter = 0;   // repeat: successes so far
        float elapsed = 0.0f;
        float duration = 0.0f;
        std::vector<TaskStatus> results;  // parallel: per child
        Ref<Component> target;
        const OperationInfo* operation = nullptr;
        bool warned = false;
    };

    TaskStatus tickNode(int index, float dt);
    TaskStatus tickSequence(const TreeNode& node, NodeState& state, float dt, TaskStatus stopOn);
    TaskStatus tickParallel(const TreeNode& node, NodeState& state, float dt);
    TaskStatus tickRepeat(const TreeNode& node, NodeState& state, float dt);
    TaskStatus tickWait(const TreeNode& node, NodeState& state, float dt);
    TaskStatus tickLeaf(const TreeNode& node, NodeState& state);
    void halt(int index);

    std::optional<Value> call(const TreeNode& node, NodeState& state);
    Component* resolve(const TreeNode& node, NodeState& state);
    Value argument(const TreeArg& arg) const;
    void warnOnce(const TreeNode& node, NodeState& state, const std::string& what);

    std::shared_ptr<const BehaviourTree> m_tree;
    Ref<SceneObject> m_owner;
    std::vector<NodeState> m_states;
    Blackboard m_blackboard;
    Args m_spareArgs;  // the argument list of the last call, emptied, kept for its storage
};

} // namespace torvel
