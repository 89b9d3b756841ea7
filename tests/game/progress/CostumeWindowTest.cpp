// The costume window as the player reads it: every item in catalogue order,
// those not owned behind the unlock mark in the player's language, and picking
// a marked entry wears the item once and drops its mark.
#include "game/progress/CostumeWindow.h"

#include "platform/ui/UiDropdown.h"
#include "support/CostumeDressing.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Joins a started costume manager to a window with two dropdowns. The panel is left closed, so
// each test decides when it opens and in which language.
class CostumeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dressing.start();
        Scene& scene = dressing.world->scene;
        panel = &scene.createObject("PanelCostume");
        // Closed before the window component is added, so its dropdowns and manager are already
        // set when a test first opens the panel.
        panel->setActive(false);
        costumes = &scene.createObject("DropdownCostume", panel).addComponent<UiDropdown>();
        hairStyles = &scene.createObject("DropdownHairstyle", panel).addComponent<UiDropdown>();
        window = &panel->addComponent<CostumeWindow>();
        window->dropDownCostume = costumes->ref<UiDropdown>();
        window->dropDownHairstyle = hairStyles->ref<UiDropdown>();
        window->m_costumeMgr = dressing.manager->ref<CostumeManager>();
        // The references run both ways: the window equips through the manager, and the manager
        // knows which window belongs to it.
        dressing.manager->m_costumeWindow = window->ref<CostumeWindow>();
    }

    // Leaves the panel open after the last round, so openAndClose(5) opens it six times. Anything
    // set up again at each opening and never taken down would pile up here.
    void openAndClose(int times)
    {
        for (int i = 0; i < times; ++i) {
            panel->setActive(true);
            dressing.world->frame();
            panel->setActive(false);
        }
        panel->setActive(true);
    }

    test::CostumeDressing dressing;
    SceneObject* panel = nullptr;
    UiDropdown* costumes = nullptr;
    UiDropdown* hairStyles = nullptr;
    CostumeWindow* window = nullptr;
};

TEST_F(CostumeWindowTest, AFirstRunMarksEveryItemButTheDefaults)
{
    panel->setActive(true);
    // An owned item has no mark but keeps the space that separates mark and name, hence the
    // leading blank in the first entry.
    const std::vector<std::string> expected = {
        " School Uniform",
        "[Watch AD to Unlock] School Swim Suits",
        "[Watch AD to Unlock] Casual Wear",
        "[Watch AD to Unlock] Sexy Onepiece",
        "[Watch AD to Unlock] Bikini",
        "[Watch AD to Unlock] Suits",
        "[Watch AD to Unlock] Sexy School Uniform",
    };
    // No frame runs between opening and this check, so the lists have to be filled by the opening
    // itself.
    EXPECT_EQ(costumes->options, expected);
    ASSERT_EQ(hairStyles->options.size(), 9u);
    EXPECT_EQ(hairStyles->options[0], " MiddiumHairA");
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix.
    for (std::size_t i = 1; i < 9; ++i)
        EXPECT_EQ(hairStyles->options[i].rfind("[Watch AD to Unlock] ", 0), 0u) << hairStyles->options[i];
    EXPECT_EQ(hairStyles->options[6], "[Watch AD to Unlock] ShortHairA");
}

TEST_F(CostumeWindowTest, AJapaneseSystemShowsTheJapaneseMarkAndNames)
{
    // Set before the panel opens, because the labels are put together in the language current at
    // that moment.
    Language::set(SystemLanguage::Japanese);
    panel->setActive(true);
    EXPECT_EQ(costumes->options[0], " 学生服");
    EXPECT_EQ(costumes->options[4], "[広告を見て解除] ビキニ水着");
    EXPECT_EQ(hairStyles->options[8], "[広告を見て解除] 横分けロングヘア");
}

TEST_F(CostumeWindowTest, PickingAMarkedEntryWearsItOnceAndDropsTheMark)
{
    openAndClose(5);
    // The entry's position is also the costume's id, so picking entry 4 stores 4 as the worn
    // costume.
    costumes->setValue(4);
    EXPECT_EQ(dressing.adverts->shownCount(), 1) << "one advert however often the window was opened";
    EXPECT_EQ(costumes->options[4], " Bikini");
    EXPECT_TRUE(dressing.shown("SwimSuits"));
    EXPECT_EQ(PlayerPrefs::GetInt("SaveData_EquipCostume"), 4);

    costumes->setValue(4);
    EXPECT_EQ(dressing.adverts->shownCount(), 1) << "picking the selected entry again reports nothing";

    // Buying a hairstyle must drop its own mark without bringing back the one the costume list has
    // just lost.
    hairStyles->setValue(2);
    EXPECT_EQ(hairStyles->options[2], " LongHairA");
    EXPECT_EQ(costumes->options[4], " Bikini") << "both lists are rebuilt and keep their marks";
    EXPECT_TRUE(dressing.shown("HairBack_LongWide"));
}

} // namespace
} // namespace torvel
