/*
 * Adds attacks to the base character's physics step: onState runs after moving and turning, fires
 * the animator trigger of the requested action and remembers its index. The animator's attack tag
 * decides whether an attack is playing.
 */
#include "platform/character/CharacterMeleeThirdPerson.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredCharacterMeleeThirdPerson = ComponentType<CharacterMeleeThirdPerson>("CharacterMeleeThirdPerson")
                            .base<CharacterThirdPerson>()
                            .field("actions", &CharacterMeleeThirdPerson::actions);
}

void CharacterMeleeThirdPerson::started()
{
    // The base finds the input and body; without them physicsTick returns before it reaches
    // onState.
    CharacterThirdPerson::started();
    if (auto* animator = object().getComponentInChildren<Animator>())
        m_animator = animator->ref<Animator>();
}

void CharacterMeleeThirdPerson::onState(const CharacterState& state)
{
    Animator* animator = m_animator.get();
    const bool attacking = animator && animator->IsTag(0, kAttackTag);
    if (!attacking)
        m_currentActionIndex = 0;
    const int index = state.actionIndex;
    if (index <= 0 || index > static_cast<int>(actions.size()) || attacking || !animator)
        return;
    m_currentActionIndex = index;
    // Index 2 fires actions[1]; the range check above keeps this access in bounds.
    animator->SetTrigger(actions[static_cast<std::size_t>(index - 1)]);
}

} // namespace torvel
