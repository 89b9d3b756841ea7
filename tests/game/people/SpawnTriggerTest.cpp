// The spawn volume switches its spawners and the music for the player and the
// car it drives only, once per stay.
#include "game/frame/MyBgmManager.h"
#include "game/people/SpawnTrigger.h"
#include "game/people/Spawner.h"
#include "game/people/ZoneTestScene.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

// Sends visitors in and out of a zone that holds a spawn trigger, then reads what became of its
// two spawners and of the music. The set-up gives the music manager its field track and the
// trigger its spawners before the first frame runs. The tests judge the result by the spawners'
// flags and by the address of the clip on the audio source. Both flag checks ask for agreement of
// the two spawners, so a half-switched pair satisfies neither.
AudioClipRef spawnClip(const char* name) { return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(8000)); }

class SpawnTriggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& music = t.world.scene.createObject("Bgm");
        m_audio = &music.addComponent<AudioSource>();
        auto& bgm = music.addComponent<MyBgmManager>();
        bgm.field = field;
        trigger.spawners = {first.ref<Spawner>(), second.ref<Spawner>()};
        t.world.frame();
    }
    const AudioClip* playing() const { return m_audio->clip().get(); }
    bool spawning() const { return first.canSpawn && second.canSpawn; }
    bool stopped() const { return !first.canSpawn && !second.canSpawn; }

    // Must stay ahead of the trigger and the spawners, which are created in its scene by their
    // initialisers.
    test::ZoneTestScene t;
    AudioClipRef field = spawnClip("field");
    SpawnTrigger& trigger = t.zone.addComponent<SpawnTrigger>();
    Spawner& first = t.world.scene.createObject("SpawnerA").addComponent<Spawner>();
    Spawner& second = t.world.scene.createObject("SpawnerB").addComponent<Spawner>();

private:
    AudioSource* m_audio = nullptr;
};

TEST_F(SpawnTriggerTest, PlayerSwitchesTheSpawnersAndTheAreaMusic)
{
    const AudioClipRef school = spawnClip("school");
    trigger.bgm = school;
    SceneObject& player = t.visitor("Player", "Player");
    t.enter(player);
    EXPECT_TRUE(spawning());
    EXPECT_EQ(playing(), school.get());
    t.leave(player);
    EXPECT_TRUE(stopped());
    EXPECT_EQ(playing(), field.get());
}

TEST_F(SpawnTriggerTest, WithoutAnAreaTrackTheFieldMusicPlaysInside)
{
    SceneObject& car = t.visitor("Car", "PlayerCar");
    t.enter(car);
    EXPECT_TRUE(spawning());
    EXPECT_EQ(playing(), field.get());
}

TEST_F(SpawnTriggerTest, ASecondEntryWhileInsideChangesNothing)
{
    SceneObject& player = t.visitor("Player", "Player");
    SceneObject& car = t.visitor("Car", "PlayerCar");
    t.enter(player);
    // Leaves the trigger counting as inside while one spawner is off. If the car's entry switched
    // the spawners on again, this flag would return to true.
    first.HideSpawnObjects();  // so that a second switch-on would show
    t.enter(car);
    EXPECT_FALSE(first.canSpawn);
    EXPECT_TRUE(trigger.isInside());
}

TEST_F(SpawnTriggerTest, OtherVisitorsAreIgnored)
{
    // A townsperson, and an object named like a player part but under another root.
    SceneObject& person = t.visitor("Taro", "PlayerAI");
    SceneObject& holder = t.visitor("Crate", "Untagged");
    // Only the child takes the name; the root remains an untagged Crate. A check of the entering
    // part's name alone would wrongly accept it.
    holder.child(0)->setName("Player");
    t.enter(person);
    t.enter(holder);
    EXPECT_TRUE(stopped());
    EXPECT_FALSE(trigger.isInside());
}

} // namespace
} // namespace torvel
