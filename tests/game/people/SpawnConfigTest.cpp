// The debug tools' maximum moves the spawner's maximum with it and never goes below zero.
#include "game/people/SpawnConfig.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(SpawnConfig, ChangesTheSpawnersMaximumAndStopsAtZero)
{
    test::TestWorld world;
    auto& spawner = world.scene.createObject("Spawner").addComponent<Spawner>();
    spawner.maxSpawnCount = 1;
    SpawnConfig config{spawner.ref<Spawner>(), 0};
    config.ReadFromSpawner();
    EXPECT_EQ(config.maxspawnCount, 1);

    config.ChangeMaxSpawnCount(-1);
    config.ChangeMaxSpawnCount(-1);
    EXPECT_EQ(config.maxspawnCount, 0);
    EXPECT_EQ(spawner.maxSpawnCount, 0);
    config.ChangeMaxSpawnCount(+1);
    EXPECT_EQ(spawner.maxSpawnCount, 1);
}

TEST(SpawnConfig, WithoutASpawnerOnlyTheMaximumChanges)
{
    SpawnConfig config;
    config.ReadFromSpawner();
    config.ChangeMaxSpawnCount(+2);
    EXPECT_EQ(config.maxspawnCount, 2);
}

} // namespace
} // namespace torvel
