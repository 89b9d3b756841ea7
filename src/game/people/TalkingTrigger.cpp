/*
 * Runs the player's side of a conversation. zoneEntered remembers the person and offers a talk,
 * tick starts it while the button is held, and FollowMe, ByeBye, zoneLeft or the person's death
 * finish it through EndTalking. Two references carry the state: m_talkingCharacterPiMgr is the
 * person last met, talkingTarget the root on offer. They are set and cleared at different moments,
 * so neither can stand in for the other.
 */
#include "game/people/TalkingTrigger.h"

#include "game/frame/MyCommon.h"
#include "game/frame/PressPrompt.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

#include <string>

namespace torvel {
namespace {

const auto registeredTalkingTrigger = ComponentType<TalkingTrigger>("TalkingTrigger")
                            .field("textInfo", &TalkingTrigger::textInfo)
                            .field("btnTalk", &TalkingTrigger::btnTalk)
                            .field("panelTalking", &TalkingTrigger::panelTalking)
                            .field("panelTalkMenu", &TalkingTrigger::panelTalkMenu)
                            .field("panelShopMenu", &TalkingTrigger::panelShopMenu)
                            .field("textTalkerName", &TalkingTrigger::textTalkerName)
                            .field("textTalkingContent", &TalkingTrigger::textTalkingContent)
                            .operation("FollowMe", &TalkingTrigger::FollowMe)
                            .operation("ByeBye", &TalkingTrigger::ByeBye)
                            .operation("EndTalking", &TalkingTrigger::EndTalking);

void setShown(const Ref<SceneObject>& object, bool shown)
{
    if (object)
        object->setActive(shown);
}

void setText(const Ref<UiText>& text, std::string value)
{
    if (text)
        text->setText(std::move(value));
}

bool countsForTalking(const SceneObject& collider)
{
    const std::string& tag = collider.tag();
    // The townsperson tag may be just a part of the collider's tag, while the dmNpcTag must match
    // as a whole.
    return tag.find(MyCommon::npcTag) != std::string::npos || tag == MyCommon::dmNpcTag;
}

} // namespace

void TalkingTrigger::started()
{
    m_rootSelf = object().root()->ref();
    if (!textInfo)
        if (SceneObject* info = scene().findPath(kTextInfoPath))
            if (auto* text = info->getComponent<UiText>())
                textInfo = text->ref<UiText>();
    // Has to follow the search for textInfo, or a text found by its path would be reported as
    // missing.
    ReportMissingWires();
    setText(textInfo, "");
    setShown(panelTalking, false);
    setShown(panelTalkMenu, false);
    setShown(btnTalk, false);
}

void TalkingTrigger::tick()
{
    // Held, not just pressed: every frame of the hold greets again.
    if (TouchControls::GetButton(touch::kTalkBtn))
        Talk();
    // Runs on every frame for as long as a dead person is remembered, so EndTalking must stay
    // harmless when repeated.
    if (m_talkingCharacterPiMgr && !m_talkingCharacterPiMgr->IsAlive())
        EndTalking();
}

void TalkingTrigger::zoneEntered(Collider& other)
{
    if (!countsForTalking(other.object()))
        return;
    SceneObject* root = other.object().root();
    auto* person = root->getComponent<PersonIndividualManager>();
    // Stored before the follower test, so a follower is remembered too, and FollowMe and ByeBye
    // act on it. A root without the component empties the reference.
    m_talkingCharacterPiMgr = person ? person->ref<PersonIndividualManager>() : Ref<PersonIndividualManager>();
    // A follower is not offered until it stops following.
    if (!person || person->isFollowing)
        return;
    talkingTarget = root->ref();
    // While the player's own panel is open no new invitation is written, though the newcomer has
    // already become the remembered person and the target.
    const bool panelShown = panelTalking && panelTalking->activeSelf();
    if (CanTalking() && !panelShown)
        Offer(*person);
}

void TalkingTrigger::zoneLeft(Collider& other)
{
    const std::string& tag = other.object().tag();
    SceneObject* root = other.object().root();
    // Roots are compared because the collider may sit on a child of the person. A bystander with
    // the npcTag who walks out therefore does not end the talk with somebody else.
    const bool targetLeft = tag == MyCommon::npcTag && talkingTarget && talkingTarget.get() == root;
    if (targetLeft || tag == MyCommon::dmNpcTag)
        EndTalking();
}

// The shop menu is held but shown by no step, so it is not asked for.
void TalkingTrigger::ReportMissingWires() const
{
    if (!textInfo)
        reportUnresolved(std::string("textInfo, or a UiText at \"") + kTextInfoPath + "\"");
    reportUnset({{bool(btnTalk), "btnTalk"},
                 {bool(panelTalking), "panelTalking"},
                 {bool(panelTalkMenu), "panelTalkMenu"},
                 {bool(textTalkerName), "textTalkerName"},
                 {bool(textTalkingContent), "textTalkingContent"}});
    // Entering and leaving are noticed through this volume, so a collider that is not a trigger is
    // reported just like none at all.
    const Collider* volume = object().getComponent<Collider>();
    if (!volume || !volume->isTrigger)
        reportUnresolved("a trigger collider on its object (the talk volume)");
}

bool TalkingTrigger::CanTalking() const
{
    // The reference is tested first because the other two questions are asked through it.
    return m_talkingCharacterPiMgr && m_talkingCharacterPiMgr->IsAlive() && m_talkingCharacterPiMgr->CanTalking();
}

void TalkingTrigger::FollowMe()
{
    if (!m_talkingCharacterPiMgr)
        return;
    m_talkingCharacterPiMgr->PositiveReply();
    // The person is given the first child of the player's root to follow, not the root itself, so
    // the order of the root's children matters here.
    SceneObject* body = m_rootSelf ? m_rootSelf->child(0) : nullptr;
    m_talkingCharacterPiMgr->SetFollowing(body ? body->ref() : Ref<SceneObject>());
    EndTalking();
}

void TalkingTrigger::ByeBye()
{
    if (!m_talkingCharacterPiMgr)
        return;
    setShown(panelTalking, false);
    setShown(panelTalkMenu, false);
    // Comes before EndTalking, which ends the conversation but does not itself change whom the
    // person follows.
    m_talkingCharacterPiMgr->ReleaseFollowing();
    EndTalking();
}

// Closes the talk on both sides: the player's texts, panels and button, and the person's isTalking
// and talkingTarget. The remembered person is kept, and a second call in a row changes nothing
// more.
void TalkingTrigger::EndTalking()
{
    talkingTarget = Ref<SceneObject>();
    setText(textInfo, "");
    ClearPlayerPanel();
    setShown(panelTalkMenu, false);
    if (m_talkingCharacterPiMgr) {
        m_talkingCharacterPiMgr->isTalking = false;
        m_talkingCharacterPiMgr->talkingTarget = Ref<SceneObject>();
    }
    setShown(btnTalk, false);
}

void TalkingTrigger::Talk()
{
    // A person who can no longer be talked to is released from the talk, but the panels are left
    // as they are; closing them is up to EndTalking.
    if (!CanTalking()) {
        if (m_talkingCharacterPiMgr) {
            m_talkingCharacterPiMgr->isTalking = false;
            m_talkingCharacterPiMgr->talkingTarget = Ref<SceneObject>();
        }
        return;
    }
    PersonIndividualManager& person = *m_talkingCharacterPiMgr;
    // Must come before the texts are set: for Normal, Cowardice and ShopAI it blanks both labels,
    // and would wipe the greeting if it ran later.
    ShowPanelsFor(person);
    setText(textTalkerName, "[ " + (m_rootSelf ? m_rootSelf->name() : std::string()) + " ]");
    // The player's own greeting is Japanese in every language.
    setText(textTalkingContent, "こんにちは " + (talkingTarget ? talkingTarget->name() : std::string()));
    // Holds a reference instead of a bare this, and tests it when the time is up, because the
    // component may be gone by then. Only the greeting panel closes; the follow-me menu stays open
    // for the choice.
    DelayedCall::after(scene(), kGreetingSeconds, [self = ref<TalkingTrigger>()] {
        if (self)
            self->ClearPlayerPanel();
    });
    person.isTalking = true;
    person.talkingTarget = m_rootSelf;
    person.FirstGreeting();
}

void TalkingTrigger::ShowPanelsFor(const PersonIndividualManager& person)
{
    switch (person.personality) {
    case Personality::Normal:
    case Personality::Cowardice:
        setShown(panelTalking, true);
        setShown(panelTalkMenu, true);
        break;
    case Personality::ShopAI:
        setShown(panelTalking, false);
        setShown(panelTalkMenu, false);
        break;
    // The remaining personalities leave here with panels and labels untouched, so they never open
    // the follow-me menu.
    default:
        return;
    }
    setText(textTalkerName, "");
    setText(textTalkingContent, "");
}

void TalkingTrigger::ClearPlayerPanel()
{
    setShown(panelTalking, false);
    setText(textTalkerName, "");
    setText(textTalkingContent, "");
}

void TalkingTrigger::Offer(const PersonIndividualManager& person)
{
    // The whole sentence is built per language because the name comes first in Japanese and last
    // in English. The key prompt goes on a second line.
    const std::string invitation =
        MyCommon::IsJapanese() ? person.GetName() + "に話しかける" : "Talk to " + person.GetName();
    setText(textInfo, invitation + "\n" + PressPrompt::Of("Talk"));
    setShown(btnTalk, true);
}

} // namespace torvel
