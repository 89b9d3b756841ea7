/*
 * Each frame runs in a fixed order: base step, stance, panels, buttons, drop request. Punches,
 * kicks, swings and throws end in fire, which sets an animator trigger; prop swings add the trail
 * and a delayed sound. The held prop is asked of the prop manager whenever it is needed, and
 * m_nowProp serves only to notice a change. Where the animator, the audio source or the prop
 * manager is missing, the steps that need it are skipped.
 */
#include "game/player/MyCharacterAnimationMelee.h"

#include "game/combat/PropExtend.h"
#include "game/combat/PropManager.h"
#include "game/combat/Shooter.h"
#include "game/combat/SpellMagicManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterMeleeThirdPerson.h"
#include "platform/input/TouchControlNames.h"
#include "platform/input/TouchControls.h"
#include "platform/render/TrailEffect.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

using Melee = MyCharacterAnimationMelee;

// Clip events find their operations by these strings, so a string changed here has to change in
// the clips as well.
const auto registeredMyCharacterAnimationMelee = ComponentType<Melee>("MyCharacterAnimationMelee")
                            .base<CharacterAnimationBase>()
                            .field("m_soundSwing", &Melee::m_soundSwing)
                            .field("m_soundPush", &Melee::m_soundPush)
                            .field("m_soundSweep", &Melee::m_soundSweep)
                            .field("m_propMgr", &Melee::m_propMgr)
                            .field("m_panelFistMelee", &Melee::m_panelFistMelee)
                            .field("m_panelPropMelee", &Melee::m_panelPropMelee)
                            .field("m_btnPickUpProp", &Melee::m_btnPickUpProp)
                            .field("m_btnDropProp", &Melee::m_btnDropProp)
                            .operation("IsAttacking", &Melee::IsAttacking)
                            .operation("IsHavingProp", &Melee::IsHavingProp)
                            .operation("Punch", &Melee::Punch)
                            .operation("Kick", &Melee::Kick)
                            .operation("ToggleGuard", &Melee::ToggleGuard)
                            .operation("HorizontalSwingAttack", &Melee::HorizontalSwingAttack)
                            .operation("VerticalSwingAttack", &Melee::VerticalSwingAttack)
                            .operation("SpellAttack", &Melee::SpellAttack)
                            .operation("ThrowAttack", &Melee::ThrowAttack)
                            .operation("PlaySwingSound", &Melee::PlaySwingSound)
                            .operation("ShowTrailRenderer", &Melee::ShowTrailRenderer)
                            .operation("SetBaseMotion", &Melee::SetBaseMotion)
                            .operation("EventAttack", &Melee::EventAttack)
                            .operation("FireGun", &Melee::FireGun)
                            .operation("SwingAttack", &Melee::SwingAttack)
                            .operation("Guard", &Melee::Guard)
                            .operation("SpecialAttack", &Melee::SpecialAttack);

const char* horizontalTrigger(PropKind kind)
{
    switch (kind) {
    case PropKind::Blunt2H:
    case PropKind::Sword2H:
    case PropKind::Axe2H: return Melee::kSwing2HAttack;
    case PropKind::Sword1H: return Melee::kSwingSwordAttackH;
    default: return Melee::kSwingAttackH;  // Blunt1H, Axe1H and any unknown kind
    }
}

// Blunt1H belongs neither here nor to the two-handed kinds, so it keeps the base stance with both
// equip flags off.
bool isOneHandEdge(PropKind kind) { return kind == PropKind::Sword1H || kind == PropKind::Axe1H; }

bool isTwoHand(PropKind kind)
{
    return kind == PropKind::Blunt2H || kind == PropKind::Sword2H || kind == PropKind::Axe2H;
}

void showMeleePart(const Ref<SceneObject>& ref, bool shown)
{
    if (SceneObject* o = ref.get())
        o->setActive(shown);
}

TrailEffect* trailOf(const PropExtend* prop) { return prop ? prop->trailRenderer.get() : nullptr; }

} // namespace

void Melee::created()
{
    CharacterAnimationBase::created();
    findOwnComponents();
}

// A scene built from code may add the audio source after this component.
void Melee::started()
{
    CharacterAnimationBase::started();
    findOwnComponents();
    reportUnset({{bool(m_propMgr), "m_propMgr"},
                 {bool(m_panelFistMelee), "m_panelFistMelee"},
                 {bool(m_panelPropMelee), "m_panelPropMelee"},
                 {bool(m_btnPickUpProp), "m_btnPickUpProp"},
                 {bool(m_btnDropProp), "m_btnDropProp"}});
    // An object with no sounds assigned needs no audio source, so its absence is reported only
    // when one of the clips is set.
    if (!m_audio && (m_soundSwing || m_soundPush || m_soundSweep))
        reportUnresolved("AudioSource on its object, for its swing, push and sweep sounds");
}

void Melee::tick()
{
    baseTick();
    // The reset has to come before readButtons: a horizontal swing writes its own index there, and
    // that value must last until the animator has stepped. Reset afterwards, it would be lost.
    if (Animator* anim = animator.get())
        anim->SetInteger(kActionIndex, -1);
    followHeldProp();
    showPanels();
    readButtons();
    // Coming last, the drop leaves this frame's swing buttons judged with the prop still in hand.
    dropOnRequest();
}

bool Melee::IsAttacking() const
{
    // Without an animator the answer is false, which lets the buttons through, but fire then has
    // nothing to set.
    const Animator* anim = animator.get();
    return anim && anim->IsTag(0, kAttackTag);
}

bool Melee::IsHavingProp() const
{
    // Panels, buttons and the swing sound go by this flag, while stance, trail and the choice of
    // trigger go by the prop that GetHavingProp returns.
    const PropManager* props = m_propMgr.get();
    return props && props->isHavingProp;
}

// No sound is started here; the push sound belongs to EventAttack, which a clip event calls.
void Melee::Punch() { fire(kPush); }

void Melee::Kick()
{
    fire(kSweep);
    if (m_soundSweep)
        playDelayed(m_soundSweep, kSweepSoundDelay);
}

void Melee::ToggleGuard(bool value)
{
    if (Animator* anim = animator.get())
        anim->SetBool(kGuardFlg, value);
}

void Melee::HorizontalSwingAttack()
{
    // The index is set before the trigger so that one animation step sees both. If the character
    // is of another type the cast gives null and the index stays at the -1 that tick wrote.
    Animator* anim = animator.get();
    if (const auto* melee = dynamic_cast<const CharacterMeleeThirdPerson*>(characterController.get()); anim && melee)
        anim->SetInteger(kActionIndex, melee->currentActionIndex());
    const PropExtend* prop = heldProp();
    // An empty hand is treated as Blunt1H and so fires SwingAttackH, while a Sword2H fires
    // Swing2HAttack.
    fire(horizontalTrigger(prop ? prop->propKind : PropKind::Blunt1H));
    ShowTrailRenderer();
    PlaySwingSound();
}

void Melee::VerticalSwingAttack()
{
    const PropExtend* prop = heldProp();
    // Only Sword1H has a vertical swing of its own; the other kinds, two-handed ones included,
    // share SwingAttackV.
    fire(prop && prop->propKind == PropKind::Sword1H ? kSwingSwordAttackV : kSwingAttackV);
    ShowTrailRenderer();
    PlaySwingSound();
}

void Melee::SpellAttack()
{
    if (SpellMagicManager* spells = spellMgicMgr.get())
        spells->SpellAttack();
}

// The throwing clip's event launches the shot, so a throw aimed mid-attack
// waits like every other attack rather than firing from a punch.
void Melee::ThrowAttack() { fire(kThrow); }

void Melee::PlaySwingSound()
{
    // The prop is tested here as well as in readButtons because SwingAttack, called from a clip,
    // arrives without that check.
    if (IsHavingProp() && m_soundSwing)
        playDelayed(m_soundSwing, kSwingSoundDelay);
}

// The switch-off looks up the prop held when it runs, not the swung one: a
// prop dropped meanwhile has had its trail cleared with it.
void Melee::ShowTrailRenderer()
{
    TrailEffect* trail = trailOf(heldProp());
    if (!trail)
        return;
    trail->setEnabled(true);
    // The earlier switch-off must go, or it would cut the new trail short: a second swing 1 s
    // after the first keeps the trail until 2.4 s instead of losing it at 1.4 s.
    m_trailOff.cancel();
    // The call captures a copy of the manager's reference and not this component, so it uses no
    // member of the component when it runs.
    m_trailOff = DelayedCall::after(scene(), kTrailSeconds, [props = m_propMgr] {
        const PropManager* manager = props.get();
        if (TrailEffect* current = trailOf(manager ? manager->GetHavingProp() : nullptr))
            current->setEnabled(false);
    });
}

void Melee::SetBaseMotion()
{
    Animator* anim = animator.get();
    if (!anim)
        return;
    // Both flags are cleared first, so a change from a one-handed to a two-handed prop never
    // leaves the two set together, and an empty hand ends with neither.
    anim->SetBool(kIsEquip1H, false);
    anim->SetBool(kIsEquip2H, false);
    const PropExtend* prop = heldProp();
    if (!prop)
        return;
    if (isOneHandEdge(prop->propKind))
        anim->SetBool(kIsEquip1H, true);
    else if (isTwoHand(prop->propKind))
        anim->SetBool(kIsEquip2H, true);
}

void Melee::EventAttack()
{
    if (!m_soundPush)
        return;
    if (AudioSource* audio = m_audio.get()) {
        // This plays at once and takes over the shared source, replacing a swing or kick sound
        // that is still waiting.
        audio->setClip(m_soundPush);
        audio->Play();
    }
}

void Melee::FireGun()
{
    if (Shooter* gun = shooter.get())
        gun->Shooting();
}

void Melee::SwingAttack()
{
    fire(kSwingAttack);
    PlaySwingSound();
}

void Melee::Guard() { fire(kGuard); }

void Melee::SpecialAttack() { fire(kSpecial); }

PropExtend* Melee::heldProp() const
{
    const PropManager* props = m_propMgr.get();
    return props ? props->GetHavingProp() : nullptr;
}

// The stance follows the held prop one frame late and only when it changes,
// so a stance set by anything else stays until the next pick-up or drop.
void Melee::followHeldProp()
{
    PropExtend* prop = heldProp();
    // Props are compared, not the holding flag, so a direct exchange of one prop for another also
    // renews the stance.
    if (prop == m_nowProp.get())
        return;
    m_nowProp = prop ? prop->ref<PropExtend>() : Ref<PropExtend>();
    SetBaseMotion();
}

void Melee::showPanels()
{
    // The four objects are set anew each frame, so one that was switched elsewhere is put right at
    // the next tick.
    const bool holding = IsHavingProp();
    showMeleePart(m_panelPropMelee, holding);
    showMeleePart(m_btnDropProp, holding);
    showMeleePart(m_panelFistMelee, !holding);
    showMeleePart(m_btnPickUpProp, !holding);
}

// Each row asks IsAttacking anew, but a trigger fired here changes the state
// only at the next animation step, so two buttons of one frame both fire.
void Melee::readButtons()
{
    if (TouchControls::GetButtonDown(touch::kPunchBtn) && !IsAttacking())
        Punch();
    if (TouchControls::GetButtonDown(touch::kKickBtn) && !IsAttacking())
        Kick();
    if (TouchControls::GetButtonDown(touch::kGuardBtn) && !IsAttacking())
        ToggleGuard(true);
    // The release is not held back by an attack. Otherwise letting go of the button during one
    // would leave GuardFlg set after it.
    if (TouchControls::GetButtonUp(touch::kGuardBtn))
        ToggleGuard(false);
    const bool holding = IsHavingProp();
    if (TouchControls::GetButtonDown(touch::kFireBtnH) && !IsAttacking() && holding)
        HorizontalSwingAttack();
    if (TouchControls::GetButtonDown(touch::kFireBtnV) && !IsAttacking() && holding)
        VerticalSwingAttack();
    if (TouchControls::GetButtonDown(touch::kFireBtn2) && !IsAttacking())
        SpellAttack();
    // Throwing needs empty hands, the opposite of the two prop swings above, so a press of the
    // throw button does nothing while a prop is held.
    if (TouchControls::GetButtonDown(touch::kThrowBtn) && !IsAttacking() && !holding)
        ThrowAttack();
}

void Melee::dropOnRequest()
{
    PropManager* props = m_propMgr.get();
    // GetButton is true for as long as the button is held, so isHavingProp is what stops UnEquip
    // from being called again once the prop is gone.
    if (TouchControls::GetButton(touch::kDropPropBtn) && props && props->isHavingProp)
        props->UnEquip();
}

// Every sound shares the one source: a new clip replaces the one playing or
// still waiting, so a kick right after a swing cuts the swing's sound.
void Melee::playDelayed(const AudioClipRef& clip, float seconds)
{
    if (AudioSource* audio = m_audio.get()) {
        audio->setClip(clip);
        audio->PlayDelayed(seconds);
    }
}

void Melee::fire(const char* trigger)
{
    if (Animator* anim = animator.get())
        anim->SetTrigger(trigger);
}

void Melee::findOwnComponents()
{
    // Only empty references are filled, so the second call, from started, keeps what created found
    // and adds just the latecomers. A component absent both times leaves its reference empty, and
    // the methods using it do nothing.
    if (!m_audio)
        if (auto* audio = object().getComponent<AudioSource>())
            m_audio = audio->ref<AudioSource>();
    if (!spellMgicMgr)
        if (auto* spells = object().getComponent<SpellMagicManager>())
            spellMgicMgr = spells->ref<SpellMagicManager>();
    if (!shooter)
        if (auto* gun = object().getComponent<Shooter>())
            shooter = gun->ref<Shooter>();
}

} // namespace torvel
