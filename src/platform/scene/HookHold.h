#pragma once
// Holds a scene's hooks for the lifetime of the guard: components attached in
// the meantime get created and enabled together, in attach order, when the
// last guard goes, also when the building in between throws. Loading a file,
// instantiating a prefab and cloning an object build under one.
#include "platform/scene/Scene.h"

namespace torvel {

class HookHold {
public:
    explicit HookHold(Scene& scene) : m_scene(scene) { m_scene.holdHooks(); }
    // A hook that throws on release (a component whose data is bad) passes
    // its error on, as a load that fails while building does.
    ~HookHold() noexcept(false) { m_scene.releaseHooks(); }
    HookHold(const HookHold&) = delete;
    HookHold& operator=(const HookHold&) = delete;

private:
    Scene& m_scene;
};

} // namespace torvel
