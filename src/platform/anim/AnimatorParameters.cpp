/*
 * Stores parameter values as floats, in the same order as the controller's parameter list, so one
 * index serves both. Callers turn a name into an index with find() and then read or set by it. A
 * layer tests a transition with holds() and calls consume() once it takes it. bind() must run
 * again when the controller or its parameter list changes.
 */
#include "platform/anim/AnimatorParameters.h"

#include <cmath>

namespace torvel {
namespace {

// Two types match when both are numeric or neither is, which pairs Float with Int and Bool with
// Trigger.
bool sameFamily(ParameterType have, ParameterType wanted)
{
    auto numeric = [](ParameterType t) { return t == ParameterType::Float || t == ParameterType::Int; };
    return numeric(have) == numeric(wanted);
}

} // namespace

void AnimatorParameters::bind(const AnimatorController* controller)
{
    m_controller = controller;
    m_values.clear();
    if (!controller)
        return;
    for (const ParameterDef& p : controller->parameters)
        m_values.push_back(p.type == ParameterType::Int ? std::round(p.defaultValue) : p.defaultValue);
}

int AnimatorParameters::find(std::string_view name, ParameterType wanted) const
{
    if (!m_controller)
        return -1;
    const int index = m_controller->parameterIndex(name);
    if (index < 0 || !sameFamily(m_controller->parameters[static_cast<std::size_t>(index)].type, wanted))
        return -1;
    return index;
}

// The index is not checked, so a -1 from find() must be caught by the caller. Ints are rounded,
// halves away from zero: 2.5 is stored as 3.
void AnimatorParameters::set(int index, float value)
{
    const ParameterType type = m_controller->parameters[static_cast<std::size_t>(index)].type;
    m_values[static_cast<std::size_t>(index)] = type == ParameterType::Int ? std::round(value) : value;
}

bool AnimatorParameters::holds(const Condition& c) const
{
    const float v = m_values[static_cast<std::size_t>(c.parameter)];
    switch (c.mode) {
    case ConditionMode::If: return v != 0.0f;
    case ConditionMode::IfNot: return v == 0.0f;
    case ConditionMode::Greater: return v > c.threshold;
    case ConditionMode::Less: return v < c.threshold;
    // Exact comparison suits ints, which are stored whole: setting 2.6 stores 3 and then equals 3.
    case ConditionMode::Equals: return v == c.threshold;
    case ConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

// All conditions must hold; an empty list holds at once, leaving the exit time alone to decide.
bool AnimatorParameters::holds(const TransitionDef& transition) const
{
    for (const Condition& c : transition.conditions)
        if (!holds(c))
            return false;
    return true;
}

void AnimatorParameters::consume(const TransitionDef& transition)
{
    // Bools tested by the same transition keep their value.
    for (const Condition& c : transition.conditions)
        if (m_controller->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger)
            m_values[static_cast<std::size_t>(c.parameter)] = 0.0f;
}

} // namespace torvel
