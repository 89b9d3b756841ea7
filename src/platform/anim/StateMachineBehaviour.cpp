/*
 * Keeps one process-wide table of behaviour factories and makes a new instance by name, or null
 * for an unknown name.
 */
#include "platform/anim/StateMachineBehaviour.h"

namespace torvel {

StateBehaviourRegistry& StateBehaviourRegistry::instance()
{
    // Built on first call, so static initialisers in other files can register in whatever order
    // they run.
    static StateBehaviourRegistry registry;
    return registry;
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::create(const std::string& name) const
{
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second();
}

} // namespace torvel
