#pragma once
// How often one crowd agent takes part in the crowd's update. Near the
// DetailFocus it does on every physics step; far from it on one step in
// kFarStride, by the time since it last did, so that nothing far walks slow
// while the far part of a town's crowd costs half as much. Far agents are
// spread over the steps of a stride by phases taken in the order they are
// first far. The crowd counts its own phases rather than taking the focus's,
// which animators and trees take too, for a stride of three: taken in turn
// with theirs (a person's animator, then its agent), the crowd's could all be
// of one parity, and every far agent would move on the same step.
#include <cstddef>
#include <optional>

namespace torvel {

class CrowdStride {
public:
    static constexpr std::size_t kFarStride = 2;

    // The time the agent's update covers on physics step `step`, or nothing
    // when it sits the step out. One that has just come from near, and moved
    // on the step before, moves again if its phase falls on this one, by the
    // one step; one that has just come near moves by the steps it sat out.
    std::optional<float> due(bool far, std::size_t step, float fixedDeltaTime, std::size_t& phasesTaken);

private:
    float m_pending = 0.0f;  // the time sat out since the last update
    std::optional<std::size_t> m_phase;
};

} // namespace torvel
