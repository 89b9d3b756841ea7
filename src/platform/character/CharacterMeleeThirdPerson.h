#pragma once
// The third-person character with melee actions: an action index above 0 in
// the input state starts that action (1-based into `actions`, each the name of
// an animator trigger), unless an attack already plays. currentActionIndex
// tells which action runs; 0 when none. Uses started and physicsTick.
#include "platform/character/CharacterThirdPerson.h"

#include <string>
#include <vector>

namespace torvel {

class Animator;

class CharacterMeleeThirdPerson final : public CharacterThirdPerson {
public:
    static constexpr const char* kAttackTag = "Attack";

    std::vector<std::string> actions{"Attack1", "Attack2"};

    int currentActionIndex() const { return m_currentActionIndex; }

protected:
    void started() override;
    void onState(const CharacterState& state) override;

private:
    Ref<Animator> m_animator;
    int m_currentActionIndex = 0;
};

} // namespace torvel
