// The player's side of a talk: who is offered when it comes into the talk
// volume, what pressing "talkBtn" shows for each personality, the follow-me and
// goodbye choices, and every way a talk ends. The volume's hooks are called
// with the visitor's collider, so each test says exactly who came or went.
#include "game/people/TalkingTrigger.h"

#include "game/people/TownsfolkScene.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/input/TouchControlNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace torvel {
namespace {

using test::TestCharacter;

// Builds the player's talk volume, its panels and two townspeople. Most tests follow one path:
// offerTaro() starts the town and brings Taro in, talk() presses the button, then a choice or a
// hook ends the talk and expectTalkEnded() checks both sides.
class TalkingTriggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene& scene = town.world.scene;
        input = scene.addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
        // These two object names matter: the trigger gets no reference to the info line and finds
        // it by the path _HudCanvas/TextTalkInfo when it starts.
        SceneObject& hud = scene.createObject("_HudCanvas");
        info = &scene.createObject("TextTalkInfo", &hud).addComponent<UiText>();
        info->setText("stale");
        button = shownObject("talkBtn");
        panel = shownObject("PanelTalking");
        menu = shownObject("PanelTalkMenu");
        playerName = &scene.createObject("PlayerTalkName").addComponent<UiText>();
        playerLine = &scene.createObject("PlayerTalkLine").addComponent<UiText>();

        // The volume hangs under the player's root, and it is this root, not the volume, that a
        // person gets as talking target.
        SceneObject& volume = scene.createObject("TalkVolume", &playerRoot);
        trigger = &volume.addComponent<TalkingTrigger>();
        trigger->btnTalk = button->ref();
        trigger->panelTalking = panel->ref();
        trigger->panelTalkMenu = menu->ref();
        trigger->textTalkerName = playerName->ref<UiText>();
        trigger->textTalkingContent = playerLine->ref<UiText>();
    }

    // Objects begin active so that hiding them at the start is a visible change.
    SceneObject* shownObject(const std::string& name)
    {
        SceneObject& o = town.world.scene.createObject(name);
        o.setActive(true);
        return &o;
    }

    // Called through the Component base, with no physics step, so a visit happens exactly when a
    // test asks for it.
    void enters(Collider& c) { static_cast<Component*>(trigger)->zoneEntered(c); }
    void leaves(Collider& c) { static_cast<Component*>(trigger)->zoneLeft(c); }
    void holdTalk() { input->press(std::string(touch::kTalkBtn)); }
    void releaseTalk() { input->release(std::string(touch::kTalkBtn)); }
    void frame() { town.world.frame(); }
    // Presses the talk button for one frame.
    void talk()
    {
        // The second frame runs with the button up, so a later talk() begins with a fresh press.
        holdTalk();
        frame();
        releaseTalk();
        frame();
    }
    // Taro comes in and is offered.
    void offerTaro()
    {
        // The start comes first because it clears the info line and hides the button, which would
        // wipe out an offer made earlier.
        town.start();
        enters(taro.collider());
    }
    // Holds only for Taro and only in English; tests on Jiro or in Japanese read the button and
    // text directly.
    bool offered() const { return button->activeSelf() && info->text == "Talk to Taro\n<Press Talk>"; }
    // Checks the trigger's side and Taro's own flags, since a talk is recorded in both. Following
    // is left out because FollowMe and ByeBye both end the talk but leave that flag different.
    // Taro's speech is left out too, as his last line may still be showing.
    void expectTalkEnded() const
    {
        EXPECT_FALSE(trigger->talkingTarget);
        EXPECT_EQ(info->text, "");
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(playerLine->text, "");
        EXPECT_FALSE(menu->activeSelf());
        EXPECT_FALSE(button->activeSelf());
        EXPECT_FALSE(taro.person->isTalking);
        EXPECT_FALSE(taro.person->talkingTarget);
    }

    // The town stays first: the player and both people below are initialised from it.
    test::TownsfolkScene town;
    SceneObject& playerRoot = town.player();
    TestCharacter taro = town.person("Taro");
    TestCharacter jiro = town.person("Jiro");
    std::shared_ptr<test::ManualInputSource> input;
    TalkingTrigger* trigger = nullptr;
    UiText* info = nullptr;
    SceneObject* button = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* menu = nullptr;
    UiText* playerName = nullptr;
    UiText* playerLine = nullptr;
};

TEST_F(TalkingTriggerTest, StartedFindsTheTalkInfoLineAndHidesEverything)
{
    town.start();
    EXPECT_TRUE(trigger->textInfo.get() == info) << "found at _HudCanvas/TextTalkInfo";
    EXPECT_EQ(info->text, "");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(TalkingTriggerTest, OnlyTownspeoplesCollidersOfferAPerson)
{
    struct Case {
        const char* colliderTag;
        bool offers;
    };
    // "PlayerAI" is matched anywhere in the tag, but "DmAI" must be the whole tag: "PlayerAI_Boss"
    // is accepted and "DmAI2" is not. "Player" fails because it is shorter than the text looked
    // for.
    const Case cases[] = {
        {"PlayerAI", true}, {"DmAI", true}, {"PlayerAI_Boss", true},  // contains "PlayerAI"
        {"DmAI2", false},   {"Player", false}, {"Untagged", false},
    };
    town.start();
    for (const Case& c : cases) {
        // Drops the previous case's target and offer, so a refused tag cannot appear accepted
        // because of leftovers.
        trigger->EndTalking();
        // The tag goes on the body, which the tests treat as the visiting part, while the target
        // that results is the person's root.
        taro.body->setTag(c.colliderTag);
        enters(taro.collider());
        EXPECT_EQ(offered(), c.offers) << c.colliderTag;
        EXPECT_EQ(trigger->talkingTarget.get() == taro.root, c.offers) << c.colliderTag;
    }
}

TEST_F(TalkingTriggerTest, TheOfferUsesTheCurrentLanguageName)
{
    taro.person->characterName = "太郎";
    taro.person->characterNameEnglish = "Taro";
    Language::set(SystemLanguage::Japanese);
    offerTaro();
    // The offer takes both its wording and the person's name from the current language.
    EXPECT_EQ(info->text, "太郎に話しかける\n<「話す」を押す>");
}

TEST_F(TalkingTriggerTest, AFollowerOrAPersonThatMayNotBeTalkedToIsNotOffered)
{
    jiro.talking->canTalking = false;
    town.start();
    taro.person->SetFollowing(playerRoot.child(0)->ref());
    enters(taro.collider());
    EXPECT_FALSE(offered());
    EXPECT_FALSE(trigger->talkingTarget) << "a follower is not even the talk target";

    // Unlike a follower, a person with canTalking off does become the target, but without a button
    // or info text. Pressing talk must then start nothing.
    enters(jiro.collider());
    EXPECT_TRUE(trigger->talkingTarget.get() == jiro.root);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(info->text, "");
    talk();
    EXPECT_FALSE(jiro.person->isTalking);
    EXPECT_EQ(playerLine->text, "");
}

TEST_F(TalkingTriggerTest, TalkingShowsThePanelsThatThePersonalityAllows)
{
    struct Case {
        Personality personality;
        bool panelShown;
        bool menuShown;
        const char* answer;
    };
    // Normal and Cowardice open the player's panel and the menu. The other three answer and count
    // as talking, yet open neither, so they cannot be asked to follow through the menu.
    const Case cases[] = {
        {Personality::Normal, true, true, "Hi!"},
        {Personality::Cowardice, true, true, "Hello..."},
        {Personality::ShopAI, false, false, "May I help you?"},
        {Personality::Temper, false, false, "What's up bro?!"},
        {Personality::Evil, false, false, "Beat you!!"},
    };
    for (const Case& c : cases) {
        taro.person->personality = c.personality;
        offerTaro();
        talk();
        EXPECT_EQ(panel->activeSelf(), c.panelShown) << c.answer;
        EXPECT_EQ(menu->activeSelf(), c.menuShown) << c.answer;
        EXPECT_EQ(taro.speech->text, c.answer);
        EXPECT_TRUE(taro.person->isTalking);
        EXPECT_TRUE(taro.person->talkingTarget.get() == &playerRoot);
        // Closes what this case opened, so the next personality is judged from hidden panels.
        trigger->EndTalking();
    }
}

TEST_F(TalkingTriggerTest, ThePlayersGreetingIsJapaneseAndClosesAfterTwoSecondsButTheMenuStays)
{
    offerTaro();
    talk();
    EXPECT_EQ(playerName->text, "[ Player ]");
    // The language here is English, as the name "Taro" shows, yet the greeting word stays
    // Japanese.
    EXPECT_EQ(playerLine->text, "こんにちは Taro");
    // 2.1 s is just past the two-second limit. Only the player's line and its panel close; the
    // menu stays so that a choice can still be made.
    town.world.scene.runSeconds(2.1f, test::TestWorld::kStep);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(playerName->text, "");
    EXPECT_EQ(playerLine->text, "");
    EXPECT_TRUE(menu->activeSelf());
}

TEST_F(TalkingTriggerTest, ThePersonAnswersByMood)
{
    offerTaro();
    talk();
    EXPECT_EQ(taro.speech->text, "Hi!");

    // Each mood first gets its own line out of the way, so only the greeting
    // can write the answer read below.
    taro.person->SetFightingTarget(jiro.root->ref());
    // An angry person answers with the Angry line. The talk goes on with the same target, so no
    // new entry into the volume is needed.
    taro.person->BeAngry();
    frame();
    taro.speech->setText("");
    talk();
    EXPECT_EQ(taro.speech->text, "I'm angry!");

    taro.person->BeScared();
    taro.speech->setText("");
    talk();
    // This is the Normal cell of the Dying occasion: a scared person answers with the dying line,
    // not with one of its own.
    EXPECT_EQ(taro.speech->text, "Oh my gosh...");
}

TEST_F(TalkingTriggerTest, HoldingTheButtonGreetsAgainEveryFrame)
{
    offerTaro();
    holdTalk();
    for (int i = 0; i < 3; ++i) {
        // Both texts are wiped before each frame, so finding them again proves that this very
        // frame wrote them and that holding counts, not just the first press.
        taro.speech->setText("");
        playerLine->setText("");
        frame();
        EXPECT_EQ(taro.speech->text, "Hi!") << "frame " << i;
        EXPECT_EQ(playerLine->text, "こんにちは Taro") << "frame " << i;
    }
}

TEST_F(TalkingTriggerTest, FollowMeMakesThePersonReplyAndFollowThePlayersBody)
{
    offerTaro();
    talk();
    // One call does three things: the person replies, starts to follow, and the talk closes. The
    // reply stays readable after the talk has ended.
    trigger->FollowMe();
    EXPECT_EQ(taro.speech->text, "Alright!");
    EXPECT_TRUE(taro.person->isFollowing);
    // The person follows the root's first child and not the root, though the root was its talking
    // target.
    EXPECT_TRUE(taro.person->followingTarget.get() == playerRoot.child(0));
    expectTalkEnded();

    frame();
    enters(taro.collider());
    EXPECT_FALSE(offered()) << "a follower is not offered again";
}

TEST_F(TalkingTriggerTest, ByeByeLetsThePersonGo)
{
    offerTaro();
    talk();
    // Following is set directly, because FollowMe would end the talk and ByeBye would then not be
    // tested during one.
    taro.person->SetFollowing(playerRoot.child(0)->ref());
    trigger->ByeBye();
    EXPECT_FALSE(taro.person->isFollowing);
    EXPECT_FALSE(taro.person->followingTarget);
    expectTalkEnded();
}

TEST_F(TalkingTriggerTest, TheMenuButtonsCallTheChoicesByName)
{
    offerTaro();
    talk();
    // The choices are reached by their names as text, so renaming either method breaks the menu
    // without a compile error.
    trigger->object().sendMessage("FollowMe");
    EXPECT_TRUE(taro.person->isFollowing);
    // FollowMe has already ended the talk by now, and ByeBye must still release the same person.
    trigger->object().sendMessage("ByeBye");
    EXPECT_FALSE(taro.person->isFollowing);
}

TEST_F(TalkingTriggerTest, TheTalkEndsWhenTheTargetOrAnyDmAILeaves)
{
    offerTaro();
    talk();
    leaves(jiro.collider());
    EXPECT_TRUE(taro.person->isTalking) << "another person leaving changes nothing";
    leaves(taro.collider());
    expectTalkEnded();

    // The ended talk dropped its target, so Taro has to come in again before the second half.
    enters(taro.collider());
    talk();
    // Jiro is not the target, and his leaving changed nothing a moment ago. With the DmAI tag on
    // his body the same departure ends Taro's talk.
    jiro.body->setTag(MyCommon::dmNpcTag);
    leaves(jiro.collider());
    expectTalkEnded();
}

TEST_F(TalkingTriggerTest, TheTalkEndsWhenThePersonDies)
{
    offerTaro();
    talk();
    // No leave hook is called: zero health alone must end the talk within one frame.
    taro.setHealth(0.0f);
    frame();
    expectTalkEnded();
}

TEST_F(TalkingTriggerTest, ANewcomerReplacesTheOfferedPerson)
{
    offerTaro();
    // Talking first opens the player's panel, which is what holds back the newcomer's offer.
    talk();
    enters(jiro.collider());
    // The target object and the character behind it must change together, or a choice would act on
    // the person who was there before.
    EXPECT_TRUE(trigger->talkingTarget.get() == jiro.root);
    EXPECT_TRUE(trigger->talkingCharacter().get() == jiro.person);
    EXPECT_NE(info->text, "Talk to Jiro\n<Press Talk>") << "not offered while the player's panel is open";
}

} // namespace
} // namespace torvel
