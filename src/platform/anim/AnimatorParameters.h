#pragma once
// The run-time values of a controller's parameters for one Animator, and the
// tests of transition conditions on them. A trigger stays set until a
// transition that tests it is taken, or until it is reset.
#include "platform/anim/AnimatorController.h"

#include <string_view>
#include <vector>

namespace torvel {

class AnimatorParameters {
public:
    void bind(const AnimatorController* controller);

    // -1 when the controller has no parameter of that name and type family
    // (Bool and Trigger set alike; Float and Int convert).
    int find(std::string_view name, ParameterType wanted) const;
    float number(int index) const { return m_values[static_cast<std::size_t>(index)]; }
    bool flag(int index) const { return m_values[static_cast<std::size_t>(index)] != 0.0f; }
    void set(int index, float value);

    bool holds(const TransitionDef& transition) const;
    // Clears the triggers that the transition tests: a taken transition uses them up.
    void consume(const TransitionDef& transition);

private:
    bool holds(const Condition& c) const;

    const AnimatorController* m_controller = nullptr;
    std::vector<float> m_values;  // ints are kept whole by set()
};

} // namespace torvel
