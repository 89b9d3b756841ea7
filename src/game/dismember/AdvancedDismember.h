#pragma once
// Per-body-part reactions to a severed limb, on the root object beside the
// DismemberManager, in place of its plain blood effect: the part's own effect,
// an animation to play (with a ragdoll once its clip has run when the part is
// fatal), and an event per part. Called by the manager from OnLimbDie, before
// the manager's own sound and death steps. Uses created.
#include "game/dismember/DismemberEvent.h"
#include "game/dismember/DismemberTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class Animator;
class DismemberManager;

struct LimbDismemberData {
    Ref<SceneObject> effect;  // template; the manager's bloodEffect when empty
    std::string animationName;
    bool ragdollAfterAnimation = true;
    DismemberEvent<DAMAGETYPE> OnTrigger;
};

struct AdvancedDismemberEventData {
    DAMAGETYPE dmgType = DAMAGETYPE::ARM;
    Ref<SceneObject> parent;  // the severed limb's bone
    bool dieOnDismember = false;
    const LimbDismemberData* dismemberData = nullptr;  // none for BODY and CRITICAL
};

class AdvancedDismember final : public Component {
public:
    float destroyAfter = 10.0f;  // seconds; 0 or less keeps a dead character
    LimbDismemberData Decapitation;
    LimbDismemberData Arm;
    LimbDismemberData Hand;
    LimbDismemberData UpperLeg;
    LimbDismemberData LowerLeg;
    LimbDismemberData Foot;

    Ref<DismemberManager> manager;
    Ref<Animator> anim;

    void OnDismember(DAMAGETYPE dmgType, SceneObject& parent, bool dieOnDismember);
    void TriggerEvent(const AdvancedDismemberEventData& eventData);
    bool hasEffect(DAMAGETYPE dmgType) const;
    float GetAnimationClipLength(const std::string& animationName) const;
    void DoRagdoll();
    const LimbDismemberData* DataOf(DAMAGETYPE dmgType) const;

protected:
    void created() override;

private:
    void MakeEffect(const LimbDismemberData& data, SceneObject& bone);
    // Whether the part's animation took over the death.
    bool PlayAnimation(const LimbDismemberData& data, bool dieOnDismember);
};

} // namespace torvel
