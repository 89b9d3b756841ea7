/*
 * Fills its two references once in started, then copies the character's values into the animator
 * on each baseTick. A tick with either reference empty, or with the animator inactive or disabled,
 * writes nothing and leaves the parameters and speed as they were.
 */
#include "platform/character/CharacterAnimationBase.h"

#include "platform/anim/Animator.h"
#include "platform/character/CharacterThirdPerson.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {
const auto registeredCharacterAnimationBase = ComponentType<CharacterAnimationBase>("CharacterAnimationBase")
                            .field("animator", &CharacterAnimationBase::animator)
                            .field("characterController", &CharacterAnimationBase::characterController)
                            .field("animSpeedMultiplier", &CharacterAnimationBase::animSpeedMultiplier);
}

void CharacterAnimationBase::started()
{
    // A reference that is already set is kept. When the search finds nothing it stays empty, and
    // baseTick returns early.
    if (!animator)
        if (auto* found = object().getComponentInChildren<Animator>())
            animator = found->ref<Animator>();
    if (!characterController)
        if (auto* found = object().getComponent<CharacterThirdPerson>())
            characterController = found->ref<CharacterThirdPerson>();
}

void CharacterAnimationBase::baseTick()
{
    Animator* anim = animator.get();
    const CharacterThirdPerson* character = characterController.get();
    if (!anim || !character || !anim->isActiveAndEnabled())
        return;
    anim->SetFloat("Forward", character->forwardAmount());
    anim->SetFloat("Turn", character->turnAmount());
    anim->SetBool("Crouch", character->isCrouching());
    anim->SetBool("OnGround", character->isGrounded());
    anim->SetFloat("Jump", character->verticalVelocity());
    // Written on each active tick, so a speed set on the animator elsewhere lasts only until the
    // next one.
    anim->speed = animSpeedMultiplier;
}

} // namespace torvel
