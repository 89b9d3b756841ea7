// Random looks: every set hidden first, then exactly one set or the bare look,
// each with the same chance.
#include "game/people/MobPartsSetupper.h"
#include "platform/core/Random.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel {
namespace {

class MobPartsSetupperTest : public ::testing::Test {
protected:
    // Sets of two parts each, all shown as a designer might leave them.
    MobPartsSetupper& person(int setCount, bool isRandom)
    {
        SceneObject& root = world.scene.createObject("Person");
        auto& setupper = root.addComponent<MobPartsSetupper>();
        setupper.isRandom = isRandom;
        for (int s = 0; s < setCount; ++s) {
            MobPartsSetupper::SetupParts set;
            for (int p = 0; p < 2; ++p)
                set.parts.push_back(world.scene.createObject("Part" + std::to_string(s) + std::to_string(p), &root).ref());
            setupper.setPartses.push_back(set);
        }
        return setupper;
    }

    // The index of the one set wholly shown, -1 for the bare look, -2 for a mixed look.
    static int shownSet(const MobPartsSetupper& setupper)
    {
        int shown = -1;
        for (std::size_t s = 0; s < setupper.setPartses.size(); ++s) {
            int on = 0;
            for (const auto& part : setupper.setPartses[s].parts)
                on += part->activeSelf() ? 1 : 0;
            if (on == 0)
                continue;
            if (on != 2 || shown != -1)
                return -2;
            shown = static_cast<int>(s);
        }
        return shown;
    }

    test::TestWorld world;
};

TEST_F(MobPartsSetupperTest, StartedHidesEverySetUnlessRandom)
{
    auto& setupper = person(3, false);
    world.frame();
    EXPECT_EQ(shownSet(setupper), -1);
}

TEST_F(MobPartsSetupperTest, EachSetAndTheBareLookHaveTheSameChance)
{
    Random::seed(11);
    auto& setupper = person(3, true);
    world.frame();
    EXPECT_GE(shownSet(setupper), -1);

    constexpr int kDraws = 4000;
    int counts[4] = {0, 0, 0, 0};  // sets 0..2, then the bare look
    for (int i = 0; i < kDraws; ++i) {
        setupper.Init();
        setupper.PartsRandomSetup();
        const int shown = shownSet(setupper);
        ASSERT_GE(shown, -1) << "more than one set shown";
        ++counts[shown == -1 ? 3 : shown];
    }
    for (int c : counts)
        EXPECT_NEAR(c, kDraws / 4, kDraws / 20);
}

TEST_F(MobPartsSetupperTest, NoSetsLeavesThePersonAlone)
{
    auto& setupper = person(0, true);
    world.frame();
    setupper.PartsRandomSetup();
    EXPECT_TRUE(setupper.object().activeSelf());
}

} // namespace
} // namespace torvel
