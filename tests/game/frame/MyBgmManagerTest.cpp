/*
 * These tests ask a music manager for tracks and check what its audio source is playing. Asking
 * for the track already playing leaves it running, another track replaces it from the start, and a
 * null clip is ignored. The tracks can also be started by sending the method's name to the object.
 */
#include "game/frame/MyBgmManager.h"

#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

// 1000 samples at 100 per second make 10 s of silence, longer than the tests here run, so a track
// does not reach its end.
AudioClipRef track(const char* name) { return std::make_shared<AudioClip>(name, 100, 1, std::vector<float>(1000)); }

// The source is created first, and the manager is then added to the same object. The clips are
// assigned before the frame that starts both.
struct Music {
    test::TestWorld w;
    AudioSource& source;
    MyBgmManager& bgm;

    Music()
        : source(w.scene.createObject("Bgm").addComponent<AudioSource>()),
          bgm(source.object().addComponent<MyBgmManager>())
    {
        source.setLoop(true);
        bgm.field = track("field");
        bgm.battle = track("battle");
        bgm.battleBoss = track("boss");
        bgm.gameOver = track("gameover");
        w.frame();
    }
};

TEST(MyBgmManager, AskingForThePlayingTrackAgainDoesNotRestartIt)
{
    Music m;
    MyBgmManager::instance()->PlayField();
    m.w.scene.runSeconds(2.0f, test::TestWorld::kStep);
    // The check that playback is well under way makes the later comparison meaningful: a restart
    // would put the time back to 0.
    const float into = m.source.time();
    ASSERT_GT(into, 1.5f);
    m.bgm.PlayField();
    EXPECT_EQ(m.source.clip(), m.bgm.field);
    EXPECT_FLOAT_EQ(m.source.time(), into);
}

TEST(MyBgmManager, AnotherTrackCutsInFromItsStart)
{
    Music m;
    m.bgm.PlayField();
    m.w.scene.runSeconds(1.0f, test::TestWorld::kStep);
    m.bgm.PlayBgm(m.bgm.gameOver);
    EXPECT_EQ(m.source.clip(), m.bgm.gameOver);
    EXPECT_TRUE(m.source.isPlaying());
    EXPECT_FLOAT_EQ(m.source.time(), 0.0f);
    // A single voice shows that the old track was cut and not left playing under the new one.
    ASSERT_EQ(m.source.voices().size(), 1u) << "the field track stopped";
}

TEST(MyBgmManager, AStoppedTrackIsPlayedAgainAndAMissingOneChangesNothing)
{
    Music m;
    m.bgm.PlayBattle();
    m.source.Stop();
    // The clip is still the battle track, so comparing clips alone would skip this call. Whether
    // the source is playing has to count too.
    m.bgm.PlayBattle();
    EXPECT_TRUE(m.source.isPlaying());

    m.bgm.PlayBgm(nullptr);
    EXPECT_EQ(m.source.clip(), m.bgm.battle);
    EXPECT_TRUE(m.source.isPlaying());
}

TEST(MyBgmManager, ScenesReachTheTracksByName)
{
    struct Named {
        const char* operation;
        // A pointer to member is used because the clips belong to each Music instance; it is
        // resolved against m.bgm below.
        AudioClipRef MyBgmManager::*clip;
    };
    Music m;
    // Each name asks for a different track from the one before, so a message that did nothing
    // would leave the wrong clip.
    for (const Named& n : {Named{"PlayBattle", &MyBgmManager::battle}, Named{"PlayBattleBoss", &MyBgmManager::battleBoss},
                           Named{"PlayGameOver", &MyBgmManager::gameOver}, Named{"PlayField", &MyBgmManager::field}}) {
        m.source.object().sendMessage(n.operation);
        EXPECT_EQ(m.source.clip(), m.bgm.*n.clip) << n.operation;
    }
}

} // namespace
} // namespace torvel
