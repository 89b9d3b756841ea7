#pragma once
// Feeds a character's locomotion to its animator every frame: "Forward" (0 idle,
// 0.5 walk, 1 run), "Turn", "Crouch", "OnGround" and "Jump" (vertical speed).
// Game animation components derive from it and run baseTick() first.
// Uses started (finds the animator and the character) and tick.
#include "platform/scene/Component.h"

namespace torvel {

class Animator;
class CharacterThirdPerson;

class CharacterAnimationBase : public Component {
public:
    Ref<Animator> animator;                      // on the object or below it when empty
    Ref<CharacterThirdPerson> characterController;  // on the same object when empty
    float animSpeedMultiplier = 1.0f;

protected:
    void started() override;
    void tick() override { baseTick(); }
    void baseTick();
};

} // namespace torvel
