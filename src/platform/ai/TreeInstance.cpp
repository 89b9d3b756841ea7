/*
 * Runs one shared behaviour tree for one object, tick by tick. A tick goes down from the root
 * through tickNode, which picks the handler for the node's kind; handlers call tickNode again for
 * their children, and leaves invoke a named operation on a component. Progress is kept in
 * m_states, one entry per node index, so the tree itself stays const. Leaves pass values to each
 * other through m_blackboard. A node that returned Running resumes on the next tick unless halt()
 * has cleared it.
 */
#include "platform/ai/TreeInstance.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace torvel {
namespace {

// Accumulated frame steps fall a hair short of round sums (0.1 * 10 < 1).
constexpr float kWaitTolerance = 1e-5f;

TaskStatus invert(TaskStatus s)
{
    if (s == TaskStatus::Running)
        return s;
    return s == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
}

TaskStatus actionStatus(const Value& result)
{
    if (const bool* b = result.as<bool>())
        return *b ? TaskStatus::Success : TaskStatus::Failure;
    // The range is checked before the cast, so an int such as 3 or -1 becomes Failure instead of a
    // TaskStatus that has no name.
    if (const int* i = result.as<int>())
        return *i >= 0 && *i <= 2 ? static_cast<TaskStatus>(*i) : TaskStatus::Failure;
    return TaskStatus::Success;
}

} // namespace

// The tree must not be null, since its node count is read here to size m_states. That works
// because m_tree is declared, and so initialised, before m_states.
TreeInstance::TreeInstance(std::shared_ptr<const BehaviourTree> tree, SceneObject& owner)
    : m_tree(std::move(tree)), m_owner(owner.ref()), m_states(m_tree->nodes().size())
{
}

TaskStatus TreeInstance::tick(float deltaTime) { return tickNode(BehaviourTree::kRoot, deltaTime); }

// Does nothing when the root is not running. Cached targets and the warned flags survive too, so a
// leaf that has warned stays quiet after a reset.
void TreeInstance::reset() { halt(BehaviourTree::kRoot); }

TaskStatus TreeInstance::tickNode(int index, float dt)
{
    const TreeNode& node = m_tree->node(index);
    NodeState& state = m_states[static_cast<std::size_t>(index)];
    // A node that is not running starts from zero here, which is why halt() needs only to clear
    // the flag. The duration is left for tickWait to read, while target, operation and warned
    // outlive a run.
    if (!state.running) {
        state.child = 0;
        state.counter = 0;
        state.elapsed = 0.0f;
        // Only a parallel keeps results; refilling them for every node that
        // starts again cost a pass over its children each tick.
        if (node.kind == TreeNodeKind::Parallel)
            state.results.assign(node.children.size(), TaskStatus::Running);
    }
    TaskStatus result = TaskStatus::Failure;
    switch (node.kind) {
    case TreeNodeKind::Sequence: result = tickSequence(node, state, dt, TaskStatus::Failure); break;
    case TreeNodeKind::Selector: result = tickSequence(node, state, dt, TaskStatus::Success); break;
    case TreeNodeKind::Parallel: result = tickParallel(node, state, dt); break;
    case TreeNodeKind::Inverter: result = invert(tickNode(node.children[0], dt)); break;
    case TreeNodeKind::Repeat: result = tickRepeat(node, state, dt); break;
    case TreeNodeKind::Wait: result = tickWait(node, state, dt); break;
    case TreeNodeKind::Action:
    case TreeNodeKind::Condition: result = tickLeaf(node, state); break;
    }
    // The flag changes only after the handler has returned, so on the first tick a handler still
    // sees running as false; tickWait relies on this.
    state.running = result == TaskStatus::Running;  // the state list never grows, so `state` stays valid
    return result;
}

// A sequence stops on the first Failure, a selector on the first Success; the
// other outcome moves on to the next child, and running past the end returns it.
TaskStatus TreeInstance::tickSequence(const TreeNode& node, NodeState& state, float dt, TaskStatus stopOn)
{
    const int count = static_cast<int>(node.children.size());
    const int wasRunning = state.child;
    for (int c = node.reactive ? 0 : state.child; c < count; ++c) {
        const TaskStatus r = tickNode(node.children[static_cast<std::size_t>(c)], dt);
        if (r == TaskStatus::Success || r == TaskStatus::Failure)
            if (r != stopOn)
                continue;
        // With child 2 running, a plain composite resumes at 2, but a reactive one asks 0 and 1
        // again first. If child 0 now stops the loop, child 2 is halted so that it starts afresh
        // when next reached.
        if (node.reactive && c < wasRunning)
            halt(node.children[static_cast<std::size_t>(wasRunning)]);
        state.child = c;
        return r;
    }
    if (node.reactive && wasRunning < count && m_states[static_cast<std::size_t>(node.children[wasRunning])].running)
        halt(node.children[static_cast<std::size_t>(wasRunning)]);
    // With no children the loop is skipped and this still answers: Success for a sequence, Failure
    // for a selector.
    return invert(stopOn);
}

TaskStatus TreeInstance::tickParallel(const TreeNode& node, NodeState& state, float dt)
{
    int successes = 0;
    int failures = 0;
    bool anyRunning = false;
    for (std::size_t c = 0; c < node.children.size(); ++c) {
        if (state.results[c] == TaskStatus::Running)
            state.results[c] = tickNode(node.children[c], dt);
        successes += state.results[c] == TaskStatus::Success;
        failures += state.results[c] == TaskStatus::Failure;
        anyRunning = anyRunning || state.results[c] == TaskStatus::Running;
    }
    const int all = static_cast<int>(node.children.size());
    // Both policies can be met in one tick, since the loop goes through all children before the
    // verdict. With One for both, a success beside a failure gives Failure.
    const bool failed = node.failurePolicy == TreeNode::Policy::One ? failures > 0 : failures == all;
    const bool succeeded = node.successPolicy == TreeNode::Policy::One ? successes > 0 : successes == all;
    if (!failed && !succeeded && anyRunning)
        return TaskStatus::Running;
    // Children left running by an early verdict are halted; otherwise they would resume halfway
    // when the parallel runs again.
    for (std::size_t c = 0; c < node.children.size(); ++c)
        if (state.results[c] == TaskStatus::Running)
            halt(node.children[c]);
    // Neither policy met with nothing left running (success "all" beside
    // failure "all" with mixed results) is a failure.
    return !failed && succeeded ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus TreeInstance::tickRepeat(const TreeNode& node, NodeState& state, float dt)
{
    const TaskStatus r = tickNode(node.children[0], dt);
    if (r != TaskStatus::Success)
        return r;
    ++state.counter;
    // With a count of 3, two successes give Running and the third gives Success. With a count of
    // zero or below, successes never end the node; a child's Failure ends it in either case.
    return node.count > 0 && state.counter >= node.count ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus TreeInstance::tickWait(const TreeNode& node, NodeState& state, float dt)
{
    // The first tick reads the duration and adds no time, so a 0.2 s wait with 0.1 s steps
    // succeeds on the third tick. The duration then stays fixed for this run, even if its variable
    // changes. A value that gives no number counts as 0 and succeeds at once.
    if (!state.running)
        state.duration = argument(node.seconds).number().value_or(0.0f);
    else
        state.elapsed += dt;
    return state.elapsed + kWaitTolerance >= state.duration ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus TreeInstance::tickLeaf(const TreeNode& node, NodeState& state)
{
    const std::optional<Value> result = call(node, state);
    if (!result)
        return TaskStatus::Failure;
    // A condition is settled before store is looked at, so its result never reaches the
    // blackboard.
    if (node.kind == TreeNodeKind::Condition) {
        const bool* b = result->as<bool>();
        return b && *b ? TaskStatus::Success : TaskStatus::Failure;
    }
    if (!node.store.empty()) {
        m_blackboard[node.store] = *result;
        return TaskStatus::Success;
    }
    return actionStatus(*result);
}

// Stops at nodes that are not running, so finished branches are not walked. The component behind a
// running leaf is not told of the halt.
void TreeInstance::halt(int index)
{
    NodeState& state = m_states[static_cast<std::size_t>(index)];
    if (!state.running)
        return;
    state.running = false;
    for (int c : m_tree->node(index).children)
        halt(c);
}

std::optional<Value> TreeInstance::call(const TreeNode& node, NodeState& state)
{
    Component* target = resolve(node, state);
    if (!target) {
        warnOnce(node, state, "no enabled component has the operation \"" + node.operation + "\"");
        return std::nullopt;
    }
    // The spare list is taken for the call, so an operation that ticks this
    // tree again gets a list of its own, and its storage is kept for the next.
    Args args = std::move(m_spareArgs);
    args.clear();
    for (const TreeArg& a : node.args)
        args.push_back(argument(a));
    std::optional<Value> result = state.operation->invoke(*target, args);
    args.clear();
    m_spareArgs = std::move(args);
    if (!result)
        warnOnce(node, state, "\"" + node.operation + "\" cannot take these arguments");
    return result;
}

Component* TreeInstance::resolve(const TreeNode& node, NodeState& state)
{
    // The cached component is kept while it is active and enabled, even if one earlier in the
    // hierarchy now offers the operation too.
    if (Component* cached = state.target.get(); cached && cached->isActiveAndEnabled())
        return cached;
    state.target.reset();
    state.operation = nullptr;
    SceneObject* owner = m_owner.get();
    if (!owner)
        return nullptr;
    owner->visit(
        [&](SceneObject& o) {
            for (const auto& c : o.components()) {
                if (c->isRemoved() || !c->isActiveAndEnabled() || !c->typeInfo())
                    continue;
                if (const OperationInfo* op = c->typeInfo()->operation(node.operation)) {
                    state.target = c->ref<Component>();
                    state.operation = op;
                    return false;
                }
            }
            return true;
        },
        false);
    return state.target.get();
}

Value TreeInstance::argument(const TreeArg& arg) const
{
    if (arg.source == TreeArg::Source::Literal)
        return arg.literal;
    auto it = m_blackboard.find(arg.variable);
    if (it == m_blackboard.end())
        return Value();
    if (arg.source == TreeArg::Source::Variable)
        return it->second;
    // The position is taken at the moment of the call, so a leaf that ticks again gets the
    // object's current place.
    const SceneObject* object = it->second.object();
    return object ? Value(object->transform().position()) : Value();
}

void TreeInstance::warnOnce(const TreeNode& node, NodeState& state, const std::string& what)
{
    if (state.warned)
        return;
    state.warned = true;
    const SceneObject* owner = m_owner.get();
    Log::warning(m_tree->file() + ": node \"" + node.path + "\": " + what, owner ? owner->path() : "");
}

} // namespace torvel
