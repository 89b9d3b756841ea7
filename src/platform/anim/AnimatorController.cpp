/*
 * Finds states and parameters by name, with finish() building the parameter map and clip list that
 * parameterIndex() and clips() read, so it must run again whenever the public vectors change.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <set>

namespace torvel {

int LayerDef::stateIndex(std::string_view stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view parameterName) const
{
    auto it = m_parameterIndex.find(parameterName);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

void AnimatorController::finish()
{
    m_parameterIndex.clear();
    // emplace keeps the entry already there, so of two parameters with one name the earlier index
    // wins.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        m_parameterIndex.emplace(parameters[i].name, static_cast<int>(i));
    m_clips.clear();
    // Clips are told apart by address, so two different clips that share a name are both listed.
    std::set<const AnimationClip*> seen;
    for (const LayerDef& layer : layers)
        for (const StateDef& state : layer.states)
            for (const Motion& m : state.motions)
                if (m.clip && seen.insert(m.clip.get()).second)
                    m_clips.push_back({m.clip->name, m.clip->length});
    // The first transition that matches is taken, so this puts any-state ones ahead; a stable
    // partition keeps the file order within both groups.
    for (LayerDef& layer : layers)
        std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                              [](const TransitionDef& t) { return t.from == kAnyState; });
}

} // namespace torvel
