#pragma once
// State behaviour: while its state plays, the travel baked into the clips does
// not move the character (root motion off); leaving the state turns it back
// on. It asserts "off" on every update as well, so that a cross-fade from one
// such state into another, whose exit comes after the next state's entry,
// does not leave root motion on.
#include "platform/anim/StateMachineBehaviour.h"

namespace torvel {

class StateMotionOff final : public StateMachineBehaviour {
public:
    void onStateEnter(Animator& animator, const AnimatorStateInfo&, int layer) override;
    void onStateUpdate(Animator& animator, const AnimatorStateInfo&, int layer) override;
    void onStateExit(Animator& animator, const AnimatorStateInfo&, int layer) override;
};

} // namespace torvel
