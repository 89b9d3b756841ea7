// The challenges as the player meets them on the panel: each judged on the
// records when the panel opens, with the verdict kept in the store, a clear
// kept for good, the entries in list order and in the player's language.
#include "game/progress/ChallengeManager.h"

#include "game/progress/ChallengeRecordManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/core/Language.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UiText.h"
#include "support/TempStoreDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvel {
namespace {

using KoType = ChallengeRecordManager::koCountType;

// Gives each test its own preference store and a small panel. Tests record progress through money
// and records, call open() to have the challenges judged, then read the verdict from the entries
// under list or from the store.
class ChallengeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed here so the expected English texts do not depend on the machine's language.
        Language::set(SystemLanguage::English);
        // The store is shared by the whole process. install hands back the one it replaces, which
        // TearDown puts back.
        m_previous = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
        SceneObject& keeper = world.scene.createObject("Progress");
        money = &keeper.addComponent<MoneyManager>();
        records = &keeper.addComponent<ChallengeRecordManager>();
        SceneObject& panel = world.scene.createObject("PanelChallenge");
        list = &world.scene.createObject("List", &panel);
        // The template for one entry. Its children carry the names text() looks up, and it sits
        // beside the list rather than in it, so the list's child count covers only the entries
        // made from it.
        SceneObject& entry = world.scene.createObject("Entry", &panel);
        world.scene.createObject("Content", &entry).addComponent<UiText>();
        world.scene.createObject("Status", &entry).addComponent<UiText>();
        entry.setActive(false);
        manager = &world.scene.createObject("Challenges").addComponent<ChallengeManager>();
        manager->panel = panel.ref();
        manager->list = list->ref();
        manager->listItemPrefab = entry.ref();
        world.frame();
    }
    void TearDown() override
    {
        PlayerPrefs::install(m_previous);
        Language::resetToEnvironment();
    }

    // Opens the panel and lets the frame end, so removed entries are gone.
    void open()
    {
        manager->ShowChallenge();
        world.frame();
    }
    // Ids start at 1 and children at 0, so challenge 8 is child 7. The list is filled by opening
    // the panel, so call open() first; an entry that is not there is not checked for.
    const UiText* text(int challengeId, const char* child) const
    {
        return list->child(challengeId - 1)->find(child)->getComponent<UiText>();
    }
    std::string status(int challengeId) const { return text(challengeId, "Status")->text; }

    test::TestWorld world;
    test::TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previous;
    MoneyManager* money = nullptr;
    ChallengeRecordManager* records = nullptr;
    SceneObject* list = nullptr;
    ChallengeManager* manager = nullptr;
};

TEST_F(ChallengeManagerTest, EachChallengeIsJudgedOnItsOwnRecordAtItsAmount)
{
    struct Case {
        const char* what;
        std::function<void(MoneyManager&, ChallengeRecordManager&)> record;
        int cleared;  // the challenge the record clears, 0 for none
    };
    // Returns a recorder that calls the given member function n times. Both values are captured by
    // copy, so the recorder stays valid after this lambda has returned.
    const auto knockOuts = [](int n, void (ChallengeRecordManager::*knockOut)()) {
        return [n, knockOut](MoneyManager&, ChallengeRecordManager& r) {
            for (int i = 0; i < n; ++i)
                (r.*knockOut)();
        };
    };
    const auto earn = [](int amount) { return [amount](MoneyManager& m, ChallengeRecordManager&) { m.IncreaseMoney(amount); }; };
    // Counted challenges are tried just below and exactly at their amount: 4 and 5 knock-outs, 999
    // and 1000 YEN. The rows also keep the records apart, since five knock-outs by car clear
    // challenge 7 but not challenge 1.
    const Case cases[] = {
        {"nothing yet", [](MoneyManager&, ChallengeRecordManager&) {}, 0},
        {"four knock-outs", knockOuts(4, &ChallengeRecordManager::KnockOutZombie), 0},
        {"five knock-outs of any kinds", knockOuts(5, &ChallengeRecordManager::KnockOutStudent), 1},
        {"999 YEN", earn(999), 0},
        {"1000 YEN", earn(1000), 2},
        {"Ginji once", knockOuts(1, &ChallengeRecordManager::KnockOutGinzi), 3},
        {"Genzo once", knockOuts(1, &ChallengeRecordManager::KnockOutGenzo), 4},
        {"a car ride", [](MoneyManager&, ChallengeRecordManager& r) { r.DoneGetInCar(); }, 5},
        {"a train ride", [](MoneyManager&, ChallengeRecordManager& r) { r.DoneGetInTrain(); }, 6},
        {"four by car", knockOuts(4, &ChallengeRecordManager::KnockOutByCar), 0},
        {"five by car", knockOuts(5, &ChallengeRecordManager::KnockOutByCar), 7},
    };
    for (const Case& c : cases) {
        // A fresh store for each row starts money, records and verdicts from nothing, although the
        // same manager objects are used throughout. Otherwise the 999 YEN of one row would still
        // count in the next, and earlier clears would stay.
        test::TempStoreDir fresh;
        PlayerPrefs::install(std::make_shared<PreferenceStore>(fresh.file()));
        c.record(*money, *records);
        open();
        // All eight are checked for every row, so a record that also cleared a neighbouring
        // challenge would fail here.
        for (int id = 1; id <= 8; ++id) {
            const bool expected = id == c.cleared;
            EXPECT_EQ(status(id), expected ? "Clear" : "Not Clear") << c.what << ", challenge " << id;
            EXPECT_EQ(ChallengeManager::GetStatus(id), expected ? Challenge::Status::Clear : Challenge::Status::NotClear)
                << c.what << ", challenge " << id;
        }
    }
}

TEST_F(ChallengeManagerTest, MoneyClearsAtItsAmountAndPastItAndAClearStaysWhenSpent)
{
    // Already past the 1000 of challenge 2, but one short of the 5000 of challenge 8.
    money->IncreaseMoney(4999);
    open();
    EXPECT_EQ(status(2), "Clear");
    EXPECT_EQ(status(8), "Not Clear");

    // Goes from 4999 to 5001 without ever being 5000, so a test for the exact amount would miss
    // it.
    money->IncreaseMoney(2);
    open();
    EXPECT_EQ(status(8), "Clear") << "5001 is past 5000";
    EXPECT_EQ(PlayerPrefs::GetInt("ChallengeStatus_8"), 1);

    // Brings the money back to 0. Opening the panel judges again, but must not take back a stored
    // clear.
    money->DecreaseMoney(5001);
    open();
    EXPECT_EQ(status(2), "Clear") << "a clear is kept for good";
    EXPECT_EQ(status(8), "Clear");
}

TEST_F(ChallengeManagerTest, MoneyEarnedAndSpentBeforeThePanelOpensIsNoClear)
{
    // The money reaches 1000 and is back at 0 before anything is judged, so what counts is the
    // amount held when the panel opens, not the highest ever reached.
    money->IncreaseMoney(1000);
    money->DecreaseMoney(1000);
    open();
    EXPECT_EQ(status(2), "Not Clear");
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("ChallengeStatus_2", -1), 0) << "the verdict is stored either way";
}

TEST_F(ChallengeManagerTest, EntriesAreEightInListOrderColouredByVerdictAndOpeningTwiceKeepsEight)
{
    records->DoneGetInTrain();
    open();
    // The second opening has to replace the entries of the first; adding to them would give 16.
    open();
    // Stops the test on a wrong count, because text() below indexes the children without checking.
    ASSERT_EQ(list->childCount(), 8u);
    EXPECT_EQ(text(1, "Content")->text, "Beat five a people!");
    EXPECT_EQ(text(8, "Content")->text, "Gain the 5000YEN!");
    // Only the train ride was recorded, so challenge 6 is green in both texts and challenge 5
    // stays grey.
    EXPECT_EQ(text(6, "Content")->color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(text(6, "Status")->color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(text(5, "Status")->color, Vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(manager->panel->activeSelf());
    manager->HideChallengeList();
    EXPECT_FALSE(manager->panel->activeSelf());
}

TEST_F(ChallengeManagerTest, AJapaneseSystemReadsTheJapaneseTexts)
{
    // SetUp has already run a frame in English, so the entry texts must be chosen when the panel
    // opens.
    Language::set(SystemLanguage::Japanese);
    open();
    EXPECT_EQ(text(3, "Content")->text, "[番格ぎんじ]を倒せ！");
    // The verdict is worded the same in both languages.
    EXPECT_EQ(text(3, "Status")->text, "Not Clear");
}

TEST_F(ChallengeManagerTest, AStoredValueOtherThanOneIsNotClearAndThePanelStartsHidden)
{
    // SetUp does not hide the panel itself, so it is the manager that has done so by the end of
    // the first frame.
    EXPECT_FALSE(manager->panel->activeSelf());
    // Only a stored 1 means clear. With no record behind it, a 2 reads as not clear both before
    // and after the panel judges it.
    PlayerPrefs::SetInt("ChallengeStatus_4", 2);
    EXPECT_EQ(ChallengeManager::GetStatus(4), Challenge::Status::NotClear);
    open();
    EXPECT_EQ(status(4), "Not Clear");
}

} // namespace
} // namespace torvel
