#pragma once
// The player's talk volume, on the player. Offers a townsperson that can be
// talked to when its collider comes in ("Talk to name" and the talk button);
// while "talkBtn" is held it greets the person (the player's panel, the
// person's answer by mood, and for Normal and Cowardice persons the follow-me
// / goodbye menu). The menu's buttons call FollowMe and ByeBye. The talk ends
// when the person leaves, dies or a choice is made. Uses started, tick,
// zoneEntered, zoneLeft; a DelayedCall closes the player's greeting panel.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class PersonIndividualManager;
class SceneObject;
class UiText;

class TalkingTrigger final : public Component {
public:
    static constexpr const char* kTextInfoPath = "_HudCanvas/TextTalkInfo";
    static constexpr float kGreetingSeconds = 2.0f;

    // Designer fields.
    Ref<UiText> textInfo;  // the text at kTextInfoPath when unset
    Ref<SceneObject> btnTalk;
    Ref<SceneObject> panelTalking;
    Ref<SceneObject> panelTalkMenu;
    Ref<SceneObject> panelShopMenu;  // held for the shop keeper's menu; no step shows it
    Ref<UiText> textTalkerName;
    Ref<UiText> textTalkingContent;

    // Root of the person offered for talking; none when nobody is.
    Ref<SceneObject> talkingTarget;

    void FollowMe();
    void ByeBye();
    void EndTalking();

    // The last person that came into the volume is alive and may be talked to.
    bool CanTalking() const;
    Ref<PersonIndividualManager> talkingCharacter() const { return m_talkingCharacterPiMgr; }

protected:
    void started() override;
    void tick() override;
    void zoneEntered(Collider& other) override;
    void zoneLeft(Collider& other) override;

private:
    void Talk();
    void ShowPanelsFor(const PersonIndividualManager& person);
    void ReportMissingWires() const;
    void ClearPlayerPanel();
    void Offer(const PersonIndividualManager& person);

    Ref<SceneObject> m_rootSelf;
    Ref<PersonIndividualManager> m_talkingCharacterPiMgr;
};

} // namespace torvel
