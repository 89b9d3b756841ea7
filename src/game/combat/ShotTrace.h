#pragma once
// The "shotLaunched" event that spells and thrown shots share: who launched
// what, and where it starts.
#include "game/frame/GameplayEvents.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel::ShotTrace {

inline void launched(SceneObject& launcher, SceneObject& shot)
{
    const Vec3 at = shot.transform().position();
    GameplayTrace::event(launcher.scene(), GameplayEvents::kShotLaunched)
        .object(GameplayEvents::kWho, launcher.root())
        .text("shot", shot.name())
        .number("x", at.x)
        .number("y", at.y)
        .number("z", at.z);
}

} // namespace torvel::ShotTrace
