/*
 * Animates a damage number on a text label. started() finds the label and records its local
 * position and colour, and Reset() then blanks it. ShowDamage() fills in the text, and a text that
 * is not empty is what keeps lateTick() working, until alpha drops below zero and Reset() blanks
 * the label again.
 */
#include "game/combat/DamageUI.h"

#include "game/frame/GameplayEvents.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiText.h"

#include <string>

namespace torvel {
namespace {

const auto registeredDamageUI = ComponentType<DamageUI>("DamageUI")
                            .field("damageText", &DamageUI::damageText)
                            .field("alpha", &DamageUI::alpha)
                            .field("fadeOutSpeed", &DamageUI::fadeOutSpeed)
                            .field("moveValue", &DamageUI::moveValue)
                            .operation("ShowDamage", &DamageUI::ShowDamage);

} // namespace

void DamageUI::started()
{
    if (!damageText)
        if (UiText* own = required(object().getComponent<UiText>(), "UiText on its object"))
            damageText = own->ref<UiText>();
    // Must come before Reset(), which puts the label at m_basePosition: without these values it
    // would jump to its parent's origin.
    if (const UiText* label = damageText.get()) {
        m_basePosition = label->object().transform().localPosition();
        m_baseColor = label->color;
    }
    Reset();
}

void DamageUI::lateTick()
{
    UiText* label = damageText.get();
    if (!label || label->text.empty())
        return;
    const float dt = scene().clock().deltaTime();
    // With the default speeds a number starting at 1.0 lasts about 1 / 0.5 = 2 seconds and rises
    // 0.4 * 2 = 0.8 units.
    alpha -= fadeOutSpeed * dt;
    label->setColor(Vec4(Vec3(m_baseColor), alpha));
    Transform& placement = label->object().transform();
    if (const Camera* camera = Camera::main(scene()))
        placement.setRotation(camera->object().transform().rotation());
    // The rise is along the world's Y axis, but Reset() restores a local position, so the label
    // returns to its place even if the character has moved.
    placement.setPosition(placement.position() + Vec3(0.0f, moveValue * dt, 0.0f));
    if (alpha < 0.0f)
        Reset();
}

// Only the text: a number still fading keeps its opacity and height.
void DamageUI::ShowDamage(int damage)
{
    UiText* label = damageText.get();
    if (!label)
        return;
    label->setText(std::to_string(damage));
    GameplayTrace::event(scene(), GameplayEvents::kDamageNumber)
        .object(GameplayEvents::kWho, object().root())
        .integer("number", damage);
}

void DamageUI::Reset()
{
    if (UiText* label = damageText.get()) {
        label->object().transform().setLocalPosition(m_basePosition);
        label->setText("");
    }
    alpha = 1.0f;
}

} // namespace torvel
