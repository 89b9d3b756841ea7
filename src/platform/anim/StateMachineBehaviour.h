#pragma once
// Code that a controller attaches to its states by name. Each Animator makes
// its own instance per state, so a behaviour may keep state of its own. The
// Animator calls the hooks after its state machine has moved for the frame,
// never in the middle of a move, so a hook may call Play or set parameters.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace torvel {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    static StateBehaviourRegistry& instance();

    void add(std::string name, Factory factory) { m_factories[std::move(name)] = std::move(factory); }
    bool has(const std::string& name) const { return m_factories.count(name) != 0; }
    std::unique_ptr<StateMachineBehaviour> create(const std::string& name) const;

private:
    std::map<std::string, Factory> m_factories;
};

// Registers a behaviour type next to its class:
//     const bool registered = registerStateBehaviour<StateMotionOff>("StateMotionOff");
template <class T>
bool registerStateBehaviour(std::string name)
{
    StateBehaviourRegistry::instance().add(std::move(name), [] { return std::make_unique<T>(); });
    return true;
}

} // namespace torvel
