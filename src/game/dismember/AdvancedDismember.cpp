/*
 * Picks and runs the reaction to one severed body part. OnDismember bundles the details with the
 * record chosen by DataOf, and TriggerEvent works through it: effect, animation or ragdoll, timed
 * removal, then the part's event. The DismemberManager found in created supplies the health, the
 * effects and the ragdoll, and TriggerEvent does nothing without it. PlayAnimation's result
 * decides whether an immediate ragdoll is held back.
 */
#include "game/dismember/AdvancedDismember.h"

#include "game/dismember/DismemberManager.h"
#include "game/people/RecordReader.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {

// A reaction in scene data: {"effect": ..., "animationName": ..., "ragdollAfterAnimation": ..., "OnTrigger": [...]}.
template <>
struct FieldCodec<LimbDismemberData> {
    static const char* kind() { return "a body part's reaction"; }
    static void load(const nlohmann::json& j, LimbDismemberData& out, LoadContext& ctx)
    {
        RecordReader(j, ctx)
            .read("effect", out.effect)
            .read("animationName", out.animationName)
            .read("ragdollAfterAnimation", out.ragdollAfterAnimation)
            .read("OnTrigger", out.OnTrigger)
            .finish();
    }
    // The effect and the event go through codecs that take the clone map, while the name and the
    // flag are plain values. A new field of the record has to be added here as well as in load, or
    // clones will lack it.
    static void copy(const LimbDismemberData& from, LimbDismemberData& to, const CloneMap& map)
    {
        FieldCodec<Ref<SceneObject>>::copy(from.effect, to.effect, map);
        to.animationName = from.animationName;
        to.ragdollAfterAnimation = from.ragdollAfterAnimation;
        FieldCodec<DismemberEvent<DAMAGETYPE>>::copy(from.OnTrigger, to.OnTrigger, map);
    }
};

namespace {

const auto registeredAdvancedDismember = ComponentType<AdvancedDismember>("AdvancedDismember")
                                             .field("destroyAfter", &AdvancedDismember::destroyAfter)
                                             .field("Decapitation", &AdvancedDismember::Decapitation)
                                             .field("Arm", &AdvancedDismember::Arm)
                                             .field("Hand", &AdvancedDismember::Hand)
                                             .field("UpperLeg", &AdvancedDismember::UpperLeg)
                                             .field("LowerLeg", &AdvancedDismember::LowerLeg)
                                             .field("Foot", &AdvancedDismember::Foot)
                                             .operation("DoRagdoll", &AdvancedDismember::DoRagdoll);

} // namespace

void AdvancedDismember::created()
{
    // The manager must sit on this very object, whereas the animator may be on a child. Either
    // reference is emptied when nothing is found.
    DismemberManager* found = object().getComponent<DismemberManager>();
    manager = found ? found->ref<DismemberManager>() : Ref<DismemberManager>();
    Animator* animator = object().getComponentInChildren<Animator>(true);
    anim = animator ? animator->ref<Animator>() : Ref<Animator>();
}

// The result points into this component, so it must not outlive it. The switch has no default,
// which lets the compiler warn when a new DAMAGETYPE value is not handled.
const LimbDismemberData* AdvancedDismember::DataOf(DAMAGETYPE dmgType) const
{
    switch (dmgType) {
    case DAMAGETYPE::LEG: return &LowerLeg;
    case DAMAGETYPE::ARM: return &Arm;
    case DAMAGETYPE::HAND: return &Hand;
    case DAMAGETYPE::FOOT: return &Foot;
    case DAMAGETYPE::THIGH: return &UpperLeg;
    case DAMAGETYPE::HEAD: return &Decapitation;
    case DAMAGETYPE::BODY:
    case DAMAGETYPE::CRITICAL: break;
    }
    return nullptr;
}

void AdvancedDismember::OnDismember(DAMAGETYPE dmgType, SceneObject& parent, bool dieOnDismember)
{
    TriggerEvent(AdvancedDismemberEventData{dmgType, parent.ref(), dieOnDismember, DataOf(dmgType)});
}

void AdvancedDismember::TriggerEvent(const AdvancedDismemberEventData& eventData)
{
    // BODY and CRITICAL carry no record, so they end at the check below with no effect, removal or
    // event.
    const LimbDismemberData* data = eventData.dismemberData;
    SceneObject* bone = eventData.parent.get();
    DismemberManager* mgr = manager.get();
    if (!data || !bone || !mgr)
        return;
    MakeEffect(*data, *bone);
    // PlayAnimation stands first so that it runs in every case. If it played nothing, a fatal part
    // or health at or below zero drops the character at once; with health 40 and a non-fatal part
    // the character stays up.
    if (!PlayAnimation(*data, eventData.dieOnDismember) && (eventData.dieOnDismember || mgr->health <= 0.0f))
        DoRagdoll();
    if (destroyAfter > 0.0f && mgr->health <= 0.0f)
        scene().removeAfter(*object().root(), destroyAfter);
    // Listeners run last, when the effect and any animation have started, but a delayed ragdoll or
    // removal is still to come.
    data->OnTrigger.invoke(eventData.dmgType);
}

// Asks about the part's own effect alone: the answer is false for a part that would fall back on
// the manager's bloodEffect.
bool AdvancedDismember::hasEffect(DAMAGETYPE dmgType) const
{
    const LimbDismemberData* data = DataOf(dmgType);
    return data && data->effect;
}

float AdvancedDismember::GetAnimationClipLength(const std::string& animationName) const
{
    // Stays at -1 when there is no animator or no clip of that name. The loop does not stop at a
    // match, so among clips of the same name the last one counts.
    float length = -1.0f;
    if (const Animator* animator = anim.get())
        for (const ClipInfo& clip : animator->clips())
            if (clip.name == animationName)
                length = clip.length;
    return length;
}

void AdvancedDismember::DoRagdoll()
{
    DismemberManager* mgr = manager.get();
    // The animator is switched off before the ragdoll starts, so that it does not go on posing the
    // bones. A RagdollPuppet on or below this object keeps it running.
    if (Animator* animator = anim.get(); animator && !object().getComponentInChildren<RagdollPuppet>(true))
        animator->setEnabled(false);
    if (mgr)
        mgr->Ragdoll(true);
}

void AdvancedDismember::MakeEffect(const LimbDismemberData& data, SceneObject& bone)
{
    // Dereferenced without a check: TriggerEvent has already made sure that the manager exists.
    DismemberManager& mgr = *manager;
    const SceneObject* effectTemplate = data.effect ? data.effect.get() : mgr.bloodEffect.get();
    if (SceneObject* effect = mgr.MakeEffect(effectTemplate, bone))
        scene().removeAfter(*effect, mgr.GetEffectDuration(*effect));
}

bool AdvancedDismember::PlayAnimation(const LimbDismemberData& data, bool dieOnDismember)
{
    Animator* animator = anim.get();
    if (!animator || data.animationName.empty())
        return false;
    animator->Play(data.animationName);
    if (data.ragdollAfterAnimation && dieOnDismember) {
        // An unknown clip gives -1, raised here to 0 so that the delay is not negative; a clip of
        // 2.5 seconds delays the ragdoll by 2.5.
        const float length = std::max(GetAnimationClipLength(data.animationName), 0.0f);
        // The callback holds a reference instead of this, because the character may be removed
        // before the clip has run.
        const Ref<AdvancedDismember> self = ref<AdvancedDismember>();
        DelayedCall::after(scene(), length, [self] {
            if (AdvancedDismember* advanced = self.get())
                advanced->DoRagdoll();
        });
    }
    // Set for a fatal part alone; a non-fatal animation leaves the flag as it was.
    if (dieOnDismember)
        manager->customDeathAnimation = true;
    return true;
}

} // namespace torvel
