/*
 * Registers the behaviour by name during static initialisation and drives the animator's
 * applyRootMotion flag from the three state hooks.
 */
#include "platform/anim/StateMotionOff.h"

#include "platform/anim/Animator.h"

namespace torvel {
namespace {

const bool registeredStateMotionOff = registerStateBehaviour<StateMotionOff>("StateMotionOff");

} // namespace

void StateMotionOff::onStateEnter(Animator& animator, const AnimatorStateInfo&, int) { animator.applyRootMotion = false; }

void StateMotionOff::onStateUpdate(Animator& animator, const AnimatorStateInfo&, int) { animator.applyRootMotion = false; }

// Sets the flag to true outright; the value it had before entry is not remembered.
void StateMotionOff::onStateExit(Animator& animator, const AnimatorStateInfo&, int) { animator.applyRootMotion = true; }

} // namespace torvel
