// What a townsperson says and how long it stays on screen: the speech panel
// under "[ name ]", the 2.5-second hide that every line brings, the language
// and gender choice on a real person, the DmAI lists and the silent monsters.
#include "game/people/TalkingManager.h"

#include "game/people/TownsfolkScene.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace torvel {
namespace {

using test::TestCharacter;

// One townsperson, Taro, with a speech panel and name text wired to his TalkingManager. SetUp
// leaves the town unstarted, so a test can still change him before it calls town.start().
class TalkingManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panel begins shown and both texts begin as "stale", so the start test can tell real
        // hiding and clearing from a state that was empty anyway.
        panel = &town.world.scene.createObject("TaroSpeechPanel");
        panel->setActive(true);
        name = &town.world.scene.createObject("TaroSpeechName").addComponent<UiText>();
        name->setText("stale");
        taro.speech->setText("stale");
        taro.talking->panelTalking = panel->ref();
        taro.talking->textTalkerName = name->ref<UiText>();
        // The two names differ, so the text under test shows which language was chosen.
        taro.person->characterName = "太郎";
        taro.person->characterNameEnglish = "Taro";
    }

    // Advances the scene in fixed steps of kStep, which lets pending hides come due without real
    // time passing.
    void wait(float seconds) { town.world.scene.runSeconds(seconds, test::TestWorld::kStep); }
    bool shown() const { return panel->activeSelf(); }

    // town must be declared before taro: members are initialised in this order, and taro is made
    // by town.
    test::TownsfolkScene town;
    TestCharacter taro = town.person("Taro");
    SceneObject* panel = nullptr;
    UiText* name = nullptr;
};

TEST_F(TalkingManagerTest, StartedHidesAndClearsTheSpeechPanel)
{
    town.start();
    EXPECT_FALSE(shown());
    EXPECT_EQ(name->text, "");
    EXPECT_EQ(taro.speech->text, "");
}

TEST_F(TalkingManagerTest, ALineShowsUnderTheNameForTwoAndAHalfSeconds)
{
    town.start();
    taro.talking->Greeting();
    EXPECT_TRUE(shown());
    EXPECT_EQ(name->text, "[ Taro ]");
    EXPECT_EQ(taro.speech->text, "Hi!");
    // The two waits bracket the 2.5-second limit: still shown at 2.4 s, gone at 2.6 s.
    wait(2.4f);
    EXPECT_TRUE(shown());
    wait(0.2f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(name->text, "");
    EXPECT_EQ(taro.speech->text, "");
}

TEST_F(TalkingManagerTest, ASecondLineGoesWhenTheFirstOnesTimeIsUp)
{
    town.start();
    taro.talking->Greeting();
    wait(1.5f);
    taro.talking->Angry();
    EXPECT_EQ(taro.speech->text, "I'm angry!");
    // A second line replaces the text but does not restart the clock. At 1.5 + 1.1 = 2.6 s the
    // first line's hide has come due, although the second line has been up for just 1.1 s.
    wait(1.1f);
    EXPECT_FALSE(shown()) << "hidden 2.5 s after the first line, 1 s after the second";
}

TEST_F(TalkingManagerTest, EachOccasionSpeaksTheLanguageAndGenderOfThePerson)
{
    struct Case {
        Personality personality;
        Gender gender;
        SystemLanguage language;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*occasion)(TalkingManager&);
        const char* name;
        const char* line;
    };
    // Chinese stands for a language that is neither Japanese nor English and gets the English name
    // and line. Gender Other gets the female Japanese line, as in the table of fixed lines.
    const Case cases[] = {
        {Personality::Temper, Gender::Female, SystemLanguage::English, [](TalkingManager& t) { t.Greeting(); }, "[ Taro ]",
         "What's up bro?!"},
        {Personality::Temper, Gender::Female, SystemLanguage::Japanese, [](TalkingManager& t) { t.Greeting(); }, "[ 太郎 ]",
         "は？なんか用？"},
        {Personality::Normal, Gender::Male, SystemLanguage::Japanese, [](TalkingManager& t) { t.Reply(); }, "[ 太郎 ]", "いいよ"},
        {Personality::Normal, Gender::Other, SystemLanguage::Japanese, [](TalkingManager& t) { t.Reply(); }, "[ 太郎 ]",
         "いいわよ"},
        {Personality::Evil, Gender::Male, SystemLanguage::Chinese, [](TalkingManager& t) { t.Angry(); }, "[ Taro ]", "Fuck you!"},
        {Personality::Cowardice, Gender::Female, SystemLanguage::Japanese, [](TalkingManager& t) { t.Dying(); }, "[ 太郎 ]",
         "ひぃぃぃ…誰か～…"},
        {Personality::ShopAI, Gender::Male, SystemLanguage::Japanese, [](TalkingManager& t) { t.Greeting(); }, "[ 太郎 ]",
         "いらっしゃいませ"},
        {Personality::ShopAI, Gender::Male, SystemLanguage::English, [](TalkingManager& t) { t.Greeting(); }, "[ Taro ]",
         "May I help you?"},
    };
    // Started once, before the loop. Personality, gender and language change afterwards, so the
    // manager has to read them at each call; values kept from the start would fail from the second
    // language on. No time passes between cases, so no hide interferes and each line overwrites
    // the last.
    town.start();
    for (const Case& c : cases) {
        taro.person->personality = c.personality;
        taro.person->gender = c.gender;
        Language::set(c.language);
        // A plain function, not a member pointer: g++ 12's vptr check mistakes
        // a member-pointer call inside a fixture for a call on the fixture.
        c.occasion(*taro.talking);
        EXPECT_EQ(name->text, c.name) << c.line;
        EXPECT_EQ(taro.speech->text, c.line);
    }
}

TEST_F(TalkingManagerTest, AnEmptyLineShowsNothing)
{
    // Evil has an empty Reply in the fixed lines. The panel must then stay closed and not open
    // with a bare name.
    taro.person->personality = Personality::Evil;
    town.start();
    taro.talking->Reply();
    EXPECT_FALSE(shown());
    EXPECT_EQ(taro.speech->text, "");
}

TEST_F(TalkingManagerTest, MonstersNeverSpeak)
{
    for (Identify monster : {Identify::Zombie, Identify::Goblin, Identify::Mutant}) {
        // Each monster gets a town of its own, so its identity is set before the start and no text
        // is left from the previous one.
        test::TownsfolkScene monsterTown;
        TestCharacter goblin = monsterTown.person("Gob");
        // Evil has non-empty lines for Greeting, Angry and Dying, so the silence can come only
        // from the identity. Reply is left out because it is empty for Evil in any case.
        goblin.person->personality = Personality::Evil;
        goblin.person->identify = monster;
        monsterTown.start();
        goblin.talking->Greeting();
        goblin.talking->Angry();
        goblin.talking->Dying();
        EXPECT_EQ(goblin.speech->text, "") << static_cast<int>(monster);
    }
}

TEST_F(TalkingManagerTest, ADmAIGreetsWithOneOfItsOwnLinesInTheLanguage)
{
    taro.person->personality = Personality::DmAI;
    taro.talking->messagesJpn = {"おはよう", "こんばんは", "またね"};
    // With a single English line the draw has one possible result, so the English check needs no
    // seed.
    taro.talking->messagesEng = {"Morning"};
    town.start();
    taro.talking->Greeting();
    EXPECT_EQ(taro.speech->text, "Morning");

    Language::set(SystemLanguage::Japanese);
    // The fixed seed makes the draws repeatable. With 60 even draws from three lines, the chance
    // of missing one is about 3 × (2/3)^60, far below one in a billion.
    Random::seed(3);
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        taro.talking->Greeting();
        heard.insert(taro.speech->text);
    }
    // Equality of the sets checks both directions: each Japanese line was heard, and neither an
    // English nor an empty one slipped in.
    EXPECT_EQ(heard, (std::set<std::string>{"おはよう", "こんばんは", "またね"})) << "drawn from the whole list";
}

TEST_F(TalkingManagerTest, ADmAIWithAnEmptyListSaysNothing)
{
    // Neither message list is filled here, so there is nothing to draw from; the greeting must
    // cope with a length of zero and leave the panel closed.
    taro.person->personality = Personality::DmAI;
    town.start();
    taro.talking->Greeting();
    EXPECT_FALSE(shown());
    EXPECT_EQ(taro.speech->text, "");
}

} // namespace
} // namespace torvel
