// The notice of the HUD hears the store: spending shows a minus, a flag saved
// is told once, a flag set again is not, and a count names its new value.
#include "game/progress/HudNotice.h"

#include "game/progress/ChallengeRecordManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/core/Language.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UiText.h"
#include "support/TempStoreDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class HudNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts are English, so the language is fixed instead of taken from the
        // machine running the tests. TearDown undoes both this and the store.
        Language::set(SystemLanguage::English);
        m_previous = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
        SceneObject& keeper = world.scene.createObject("Progress");
        money = &keeper.addComponent<MoneyManager>();
        records = &keeper.addComponent<ChallengeRecordManager>();
        SceneObject& line = world.scene.createObject("TextNotice");
        text = &line.addComponent<UiText>();
        line.addComponent<HudNotice>();
        // Lets the notice start before the test makes its first change, so that it is already
        // listening.
        world.frame();
    }
    void TearDown() override
    {
        PlayerPrefs::install(m_previous);
        Language::resetToEnvironment();
    }

    test::TestWorld world;
    test::TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previous;
    MoneyManager* money = nullptr;
    ChallengeRecordManager* records = nullptr;
    UiText* text = nullptr;
};

TEST_F(HudNoticeTest, EachChangeOfTheStoreIsToldOnceAndAFlagSetAgainIsNot)
{
    // The store is empty, so this takes the money from 0 to -100, and the notice words the change
    // with its sign.
    money->DecreaseMoney(100);
    world.frame();
    EXPECT_EQ(text->text, "-100 YEN");

    records->DoneGetInCar();
    world.frame();
    EXPECT_EQ(text->text, "Saved: Got in a car");

    // Two changes fall within one frame. After it the line carries the latest count, 2, not the
    // first.
    records->KnockOutByCar();
    records->KnockOutByCar();
    world.frame();
    EXPECT_EQ(text->text, "Saved: By car 2");

    // Emptied first so that any new notice would be visible. The second DoneGetInCar leaves the
    // flag at 1, which is no change to tell.
    text->setText("");
    records->DoneGetInCar();
    world.frame();
    EXPECT_EQ(text->text, "") << "a ride already saved is no news";
}

} // namespace
} // namespace torvel
