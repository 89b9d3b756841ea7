/*
 * Checks when a source counts as playing and which voices result. Tests look from two sides: the
 * source's own isPlaying() and time(), and the null device's record. A call such as Play() or
 * setClip() shows on the source at once, while the device follows when a frame runs, so a frame
 * comes between a change and a look at the device. Lengths are measured on the scene's real-time
 * clock in whole frames, so an end may be seen up to one frame late.
 */
#include "platform/audio/AudioSource.h"

#include "AudioTestClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() : mixer(scene.addService<AudioMixer>(std::make_unique<NullAudioDevice>())) {}

    AudioSource& makeSource(const AudioClipRef& clip)
    {
        AudioSource& source = scene.createObject("speaker").addComponent<AudioSource>();
        source.setClip(clip);
        return source;
    }
    // Real seconds from now until the source stops playing, or -1 past `limit`.
    // Frames are counted, so silence comes on the first frame at or past the end.
    float secondsUntilSilent(AudioSource& source, float limit)
    {
        const float from = scene.clock().realtime();
        while (scene.clock().realtime() - from < limit) {
            // The frame runs before the check, so the shortest possible answer is one frame, even
            // for a source that is already silent.
            scene.runFrame(kFrame);
            if (!source.isPlaying())
                return scene.clock().realtime() - from;
        }
        // A source that plays past the limit yields -1, which fails the lower bound in
        // expectEndsAfter() instead of looping forever.
        return -1.0f;
    }
    const NullAudioDevice& device() { return *mixer.nullDevice(); }

    Scene scene;
    AudioMixer& mixer;
};

// Silent from the first frame that reaches the end, never before it.
void expectEndsAfter(float silentAfter, double seconds)
{
    // The small margin absorbs rounding in the float clock. A 0.5 s clip may fall silent from 0.5
    // s up to one frame later.
    EXPECT_GE(silentAfter, seconds - 1e-4);
    EXPECT_LT(silentAfter, seconds + kFrame + 1e-4);
}

struct LengthCase {
    double clipSeconds;
    float timeScale;
};

// Joins the fixture, with its scene and helpers, to a parameter; WithParamInterface is needed
// because the fixture already derives from Test.
class PlaysForItsClipLength : public AudioSourceTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(PlaysForItsClipLength, OnTheRealTimeClock)
{
    const auto c = GetParam();
    scene.clock().setTimeScale(c.timeScale);
    AudioSource& source = makeSource(test::constantClip("tone", c.clipSeconds));
    // Moves the clock off zero first, so the length is measured from Play() and not from the start
    // of the scene.
    scene.runFrame(kFrame);
    source.Play();
    expectEndsAfter(secondsUntilSilent(source, 5.0f), c.clipSeconds);
    // Having ended, the source is back at position 0 and does not stay at the clip's end.
    EXPECT_EQ(source.time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Clips, PlaysForItsClipLength,
                         testing::Values(LengthCase{0.5, 1.0f}, LengthCase{1.24, 1.0f},
                                         // audio does not slow or stop with the game clock
                                         LengthCase{0.5, 0.25f}, LengthCase{0.5, 0.0f}));

TEST_F(AudioSourceTest, ALoopingClipPlaysOnAndItsTimeWraps)
{
    AudioSource& source = makeSource(test::constantClip("loop", 0.5));
    source.setLoop(true);
    source.Play();
    scene.runSeconds(1.7f, kFrame);
    EXPECT_TRUE(source.isPlaying());
    // 1.7 s is three passes of 0.5 s and 0.2 s of the fourth, which leaves the 0.3 s expected
    // below.
    EXPECT_NEAR(source.time(), 0.2f, 1e-3f);
    // Looping off lets the pass under way finish, then the clip stops.
    source.setLoop(false);
    expectEndsAfter(secondsUntilSilent(source, 2.0f), 0.3);
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndANewClipCutsTheOldOne)
{
    AudioSource& source = makeSource(test::constantClip("first", 1.0));
    source.Play();
    scene.runSeconds(0.6f, kFrame);
    source.Play();
    // Were the second Play() ignored, the clip would end after the remaining 0.4 s; the full
    // second shows that it started over.
    expectEndsAfter(secondsUntilSilent(source, 2.0f), 1.0);

    source.Play();
    // Puts the "first" voice on the device, so that its absence at the end means it was cut and
    // not that it never began.
    scene.runFrame(kFrame);
    source.setClip(test::constantClip("second", 1.0));
    EXPECT_FALSE(source.isPlaying());
    scene.runFrame(kFrame);
    EXPECT_EQ(device().activeVoice("first"), nullptr);
}

TEST_F(AudioSourceTest, OneShotsSoundOverTheClipWithTheirVolumeFactor)
{
    AudioSource& source = makeSource(test::constantClip("music", 10.0));
    source.setVolume(0.8f);
    source.Play();
    source.PlayOneShot(test::constantClip("bang", 0.3), 0.5f);
    source.PlayOneShot(test::constantClip("bang", 0.3), 1.0f);
    scene.runFrame(kFrame);

    ASSERT_EQ(device().history().size(), 3u);
    EXPECT_FLOAT_EQ(device().history()[0].volume, 0.8f);
    // The factor multiplies the source's volume: 0.8 * 0.5 = 0.4, and a factor of 1 leaves 0.8.
    // All three voices begin in the same frame, yet the history keeps the order of the calls.
    EXPECT_FLOAT_EQ(device().history()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(device().history()[2].volume, 0.8f);
    EXPECT_TRUE(device().history()[1].oneShot);
    EXPECT_FALSE(device().history()[0].oneShot);

    // A new play of the clip leaves the one-shots sounding; Stop ends them all.
    source.Play();
    scene.runFrame(kFrame);
    EXPECT_EQ(device().playCount("music"), 2);
    // The new music voice and the two bangs, whose 0.3 s are not over yet; the old music voice has
    // been replaced.
    EXPECT_EQ(device().active().size(), 3u);
    source.Stop();
    scene.runFrame(kFrame);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(device().active().empty());
}

TEST_F(AudioSourceTest, AOneShotAloneCountsAsPlayingForItsLength)
{
    // No clip is set: a one-shot brings its own and does not need the source to have one.
    AudioSource& source = makeSource(nullptr);
    source.PlayOneShot(test::constantClip("voice", 0.4));
    expectEndsAfter(secondsUntilSilent(source, 2.0f), 0.4);
    // A null one-shot is ignored and does not make the source count as playing.
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ADelayedPlayWaitsThenStartsAndIsReplacedByALaterPlay)
{
    AudioSource& source = makeSource(test::constantClip("swing", 0.2));
    source.PlayDelayed(0.3f);
    scene.runSeconds(0.2f, kFrame);
    EXPECT_TRUE(source.isPlaying());  // waiting counts
    EXPECT_EQ(device().playCount("swing"), 0);
    scene.runSeconds(0.2f, kFrame);
    // The delay ends between the two looks, at 0.2 s and 0.4 s, and the recorded start is the due
    // time of 0.3 s.
    ASSERT_EQ(device().playCount("swing"), 1);
    EXPECT_NEAR(device().history()[0].startTime, 0.3, 1e-6);

    // A kick put on the source while a swing waits replaces it.
    source.PlayDelayed(0.3f);
    source.setClip(test::constantClip("kick", 0.2));
    source.PlayDelayed(0.2f);
    // Long enough for both delays to run out, so a swing that was still waiting would have raised
    // its count to 2.
    scene.runSeconds(1.0f, kFrame);
    EXPECT_EQ(device().playCount("swing"), 1);
    EXPECT_EQ(device().playCount("kick"), 1);
}

TEST_F(AudioSourceTest, HidingTheObjectSilencesItAndPlayOnAwakePlaysWhenShown)
{
    AudioSource& source = makeSource(test::constantClip("hum", 10.0));
    source.setPlayOnAwake(true);
    source.Play();
    scene.runFrame(kFrame);
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    scene.runFrame(kFrame);
    EXPECT_TRUE(device().active().empty());

    source.object().setActive(true);
    EXPECT_TRUE(source.isPlaying());
    scene.runFrame(kFrame);
    // The first play came from Play(), the second from playOnAwake when the object was shown
    // again, with no call on the source.
    EXPECT_EQ(device().playCount("hum"), 2);
}

TEST_F(AudioSourceTest, AClipAtAPointPlaysThereAndItsObjectGoesAfterTheClip)
{
    // The object removes itself after the clip, so the test holds Refs, which turn false once
    // their target is gone, where a plain reference would dangle.
    Ref<AudioSource> oneShot =
        AudioSource::PlayClipAtPoint(scene, test::constantClip("crash", 0.5), Vec3(3.0f, 0.0f, 4.0f), 0.7f);
    ASSERT_TRUE(oneShot);
    Ref<SceneObject> object = oneShot->object().ref();
    scene.runFrame(kFrame);
    ASSERT_EQ(device().history().size(), 1u);
    EXPECT_EQ(device().history()[0].position, Vec3(3.0f, 0.0f, 4.0f));
    EXPECT_FLOAT_EQ(device().history()[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(oneShot->spatialBlend(), 1.0f);

    // One frame and 0.44 s are just short of the 0.5 s clip, so the object must still be there;
    // another 0.1 s takes it past the end.
    scene.runSeconds(0.44f, kFrame);
    EXPECT_TRUE(object);
    scene.runSeconds(0.1f, kFrame);
    EXPECT_FALSE(object);
    EXPECT_TRUE(device().active().empty());
    // With no clip to play, the returned Ref is empty, so a caller has to test it before use.
    EXPECT_FALSE(AudioSource::PlayClipAtPoint(scene, nullptr, Vec3(0.0f)));
}

} // namespace
} // namespace torvel
