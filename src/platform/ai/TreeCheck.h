#pragma once
// Checks a behaviour tree against the object that will run it, before it runs:
// every leaf names an operation that a component of the object or of its
// children offers, with as many arguments as it takes, each of a kind it can
// read; a variable is read only when some call stores it, and it then holds
// what the parameter can take; {"positionOf"} names a stored object; a
// condition answers true or false; a wait reads a number. What a tree leaves
// unchecked (a stored object that turns out empty) still fails that leaf at
// run time. A fault throws LoadError naming the tree file, the node path and
// the reason, with the object's path.
#include "platform/ai/BehaviourTree.h"

namespace torvel {

class SceneObject;

namespace TreeCheck {

void check(const BehaviourTree& tree, const SceneObject& owner);

} // namespace TreeCheck
} // namespace torvel
