#pragma once
// Copies an object with its descendants and components (through the registered
// fields). References inside the copied subtree point into the copy; those to
// the outside stay. The copies get their hooks together once all of them exist.
#include "platform/scene/Scene.h"

namespace torvel {

SceneObject& cloneObject(Scene& scene, const SceneObject& original, SceneObject* parent = nullptr);
SceneObject& cloneObject(Scene& scene, const SceneObject& original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);

} // namespace torvel
