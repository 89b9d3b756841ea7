#pragma once
// The floating damage number above a character, on a text label of its
// floating display. HealthManager calls ShowDamage; while the label shows a
// number, it fades, faces the main camera and rises each frame, and once
// faded it goes back to its start, empty. A new number replaces one still
// fading and carries on from where that one is. Each number shown is a
// "damageNumber" event of the gameplay trace. Uses started, lateTick.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class UiText;

class DamageUI final : public Component {
public:
    // Designer fields.
    Ref<UiText> damageText;  // its own label when left empty
    float alpha = 1.0f;
    float fadeOutSpeed = 0.5f;  // opacity lost per second
    float moveValue = 0.4f;     // world units risen per second

    void ShowDamage(int damage);

protected:
    void started() override;
    void lateTick() override;

private:
    void Reset();

    Vec3 m_basePosition{0.0f};
    Vec4 m_baseColor{1.0f};
};

} // namespace torvel
