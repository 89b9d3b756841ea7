// Money as the spawners, challenges and shops see it: read-modify-write of the
// one "Money" entry, no lower bound, no cache, and the gain sound on every
// gain (zero included) but never on a loss.
#include "game/progress/MoneyManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestClips.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempStoreDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace torvel {
namespace {

class MoneyManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
        SceneObject& o = world.scene.createObject("MoneyManager");
        audio = &o.addComponent<AudioSource>();
        money = &o.addComponent<MoneyManager>();
        money->m_soundGainMoney = test::constantClip("coin", 0.5);
        world.frame();  // started takes the audio source
    }
    void TearDown() override { PlayerPrefs::install(m_previous); }

    int gainSounds() const
    {
        int n = 0;
        for (const SourceVoice& v : audio->voices())
            n += v.clip && v.clip->name() == "coin" ? 1 : 0;
        return n;
    }

    test::TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previous;
    test::TestWorld world;
    AudioSource* audio = nullptr;
    MoneyManager* money = nullptr;
};

TEST_F(MoneyManagerTest, AbsentMoneyIsZeroAndTheKeyIsMoney)
{
    EXPECT_STREQ(MoneyManager::MONEY, "Money");
    EXPECT_EQ(money->GetMoney(), 0);
    money->IncreaseMoney(10);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 10);
}

struct MoneyCase {
    int start;
    int change;  // positive: IncreaseMoney, negative: DecreaseMoney of its size
    int expected;
};

class MoneyChanges : public MoneyManagerTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyChanges, ReadModifyWriteOfTheStoredAmount)
{
    PlayerPrefs::SetInt("Money", GetParam().start);
    if (GetParam().change >= 0)
        money->IncreaseMoney(GetParam().change);
    else
        money->DecreaseMoney(-GetParam().change);
    EXPECT_EQ(money->GetMoney(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyChanges,
                         ::testing::Values(MoneyCase{0, 10, 10}, MoneyCase{250, 0, 250}, MoneyCase{100, -30, 70},
                                           MoneyCase{20, -50, -30},  // spending past zero is allowed
                                           MoneyCase{-30, 40, 10},
                                           MoneyCase{INT_MAX, 1, INT_MIN}));  // wraps, no overflow

TEST_F(MoneyManagerTest, EveryGainPlaysTheSoundOnceAndLossesPlayNone)
{
    money->IncreaseMoney(0);
    EXPECT_EQ(gainSounds(), 1);
    money->DecreaseMoney(5);
    EXPECT_EQ(gainSounds(), 1);
    money->IncreaseMoney(10);
    EXPECT_EQ(gainSounds(), 2);
}

TEST_F(MoneyManagerTest, WithoutSoundOrSourceMoneyIsStillCounted)
{
    money->m_soundGainMoney = nullptr;
    money->IncreaseMoney(5);
    test::TestWorld bare;
    auto& silent = bare.scene.createObject("MoneyManager").addComponent<MoneyManager>();
    bare.frame();
    silent.IncreaseMoney(5);
    EXPECT_EQ(silent.GetMoney(), 10);
    EXPECT_EQ(gainSounds(), 0);
}

// Another writer's change is seen at once, and a fresh store from the file
// holds the amount: the value lives in the store only.
TEST_F(MoneyManagerTest, AmountLivesInTheStoreAlone)
{
    money->IncreaseMoney(300);
    PlayerPrefs::SetInt("Money", 500);
    EXPECT_EQ(money->GetMoney(), 500);
    PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
    EXPECT_EQ(money->GetMoney(), 500);
}

} // namespace
} // namespace torvel
