#pragma once
// Copies of a template from the scene's object pool that go back to it after
// a number of seconds of game time. The return is a delayed call, not a
// routine of the component that made the copy: a shot or effect still goes
// back when its maker is hidden (the player in a car) in the meantime.
#include "platform/core/Math.h"

namespace torvel {

class SceneObject;

namespace PooledCopy {

// An active copy of `templateObject` at a world placement, under `parent`
// when given (keeping that placement), given back after `lifeSeconds`.
SceneObject& make(SceneObject& templateObject, const Vec3& position, const Quat& rotation, float lifeSeconds,
                  SceneObject* parent = nullptr);

} // namespace PooledCopy
} // namespace torvel
