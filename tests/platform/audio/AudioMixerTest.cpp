/*
 * Checks what the mixer asks of an output device, using a null device that records voices instead
 * of sounding them. The mixer is a scene service: when a frame runs, it brings the device's voices
 * in line with the scene's sources and works out gain and pan against the current listener. Tests
 * therefore change the scene, run a frame and then read the device, where the active voices show
 * what sounds now and the history and play counts show what has begun. The record's own limit is
 * tested on a device without a mixer.
 */
#include "platform/audio/AudioMixer.h"

#include "AudioTestClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/AppContext.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;

// One point on a falloff curve. The near and far distances are fixed at 2 and 20 in the test body,
// so the expected gains hold for those two values only.
struct DistanceCase {
    AudioRolloff rolloff;
    float spatialBlend;
    float distance;
    float expectedGain;  // source volume 0.5 included
};

class MixerLevels : public testing::TestWithParam<DistanceCase> {};

// Listener at the origin facing +z (right is +x); the source stands ahead of it.
TEST_P(MixerLevels, FallWithDistanceToTheListener)
{
    const auto c = GetParam();
    Scene scene;
    // The mixer takes ownership of the device, so the test reaches it again through nullDevice().
    AudioMixer& mixer = scene.addService<AudioMixer>(std::make_unique<NullAudioDevice>());
    scene.createObject("camera").addComponent<AudioListener>();
    AudioSource& source = scene.createObject("speaker").addComponent<AudioSource>();
    source.transform().setPosition(Vec3(0.0f, 0.0f, c.distance));
    source.setClip(test::constantClip("hum", 10.0));
    source.setVolume(0.5f);
    source.setSpatialBlend(c.spatialBlend);
    source.setDistances(2.0f, 20.0f);
    source.setRolloff(c.rolloff);
    source.Play();
    scene.runFrame(kFrame);
    const ActiveVoice* voice = mixer.nullDevice()->activeVoice("hum");
    ASSERT_NE(voice, nullptr);
    // The gain is volume times distance factor. Inverse at 10 m: 0.5 * 2 / 10 = 0.1. Linear at 11
    // m: (20 - 11) / (20 - 2) = 0.5, and times 0.5 that is 0.25.
    EXPECT_NEAR(voice->gain, c.expectedGain, 1e-5f);
    EXPECT_FLOAT_EQ(voice->started.volume, 0.5f);  // the record keeps the level before distance
}

// Past the far distance the inverse curve stays at 2 / 20 = 0.1, which gives 0.05 at 20 m and at
// 80 m alike. With half blend, linear at 20 m mixes the flat factor 1 and the distance factor 0
// into 0.5, and the volume makes that 0.25.
INSTANTIATE_TEST_SUITE_P(
    Curve, MixerLevels,
    testing::Values(
        // inverse: full inside minDistance, min / d beyond, held past maxDistance
        DistanceCase{AudioRolloff::Inverse, 1.0f, 0.0f, 0.5f}, DistanceCase{AudioRolloff::Inverse, 1.0f, 2.0f, 0.5f},
        DistanceCase{AudioRolloff::Inverse, 1.0f, 4.0f, 0.25f}, DistanceCase{AudioRolloff::Inverse, 1.0f, 10.0f, 0.1f},
        DistanceCase{AudioRolloff::Inverse, 1.0f, 20.0f, 0.05f}, DistanceCase{AudioRolloff::Inverse, 1.0f, 80.0f, 0.05f},
        // linear: full at minDistance, half way to silence, silent from maxDistance
        DistanceCase{AudioRolloff::Linear, 1.0f, 2.0f, 0.5f}, DistanceCase{AudioRolloff::Linear, 1.0f, 11.0f, 0.25f},
        DistanceCase{AudioRolloff::Linear, 1.0f, 20.0f, 0.0f}, DistanceCase{AudioRolloff::Linear, 1.0f, 50.0f, 0.0f},
        // a flat source ignores distance; half blend is half way between
        DistanceCase{AudioRolloff::Inverse, 0.0f, 80.0f, 0.5f},
        DistanceCase{AudioRolloff::Linear, 0.5f, 20.0f, 0.25f}));

class AudioMixerTest : public testing::Test {
protected:
    AudioMixerTest() : mixer(scene.addService<AudioMixer>(std::make_unique<NullAudioDevice>())) {}

    AudioSource& speakerAt(const Vec3& position, const AudioClipRef& clip)
    {
        AudioSource& source = scene.createObject("speaker").addComponent<AudioSource>();
        source.transform().setPosition(position);
        source.setClip(clip);
        // A full blend makes distance and direction count; a flat source would hide what these
        // tests look at. Distances and rolloff stay at their defaults.
        source.setSpatialBlend(1.0f);
        return source;
    }
    const NullAudioDevice& device() { return *mixer.nullDevice(); }

    // The scene must be declared before the mixer: members are initialised in this order, and the
    // reference is bound to a service that the scene creates and owns.
    Scene scene;
    AudioMixer& mixer;
};

TEST_F(AudioMixerTest, LevelAndPanFollowAMovingSourceAndTheListener)
{
    SceneObject& camera = scene.createObject("camera");
    camera.addComponent<AudioListener>();
    AudioSource& source = speakerAt(Vec3(4.0f, 0.0f, 0.0f), test::constantClip("engine", 10.0));
    source.Play();
    scene.runFrame(kFrame);
    // The three levels in this test fit an inverse curve with a near distance of 1: 1/4 at 4 m, 1
    // at 1 m and 1/8 at 8 m.
    EXPECT_NEAR(device().activeVoice("engine")->gain, 0.25f, 1e-5f);
    EXPECT_GT(device().activeVoice("engine")->pan, 0.9f);  // on the listener's right

    source.transform().setPosition(Vec3(-1.0f, 0.0f, 0.0f));
    scene.runFrame(kFrame);
    EXPECT_NEAR(device().activeVoice("engine")->gain, 1.0f, 1e-5f);
    EXPECT_LT(device().activeVoice("engine")->pan, -0.9f);

    // The source stays at x = -1 and the listener goes to -9, so this time the listener's movement
    // alone changes the level and puts the sound on its right.
    camera.transform().setPosition(Vec3(-9.0f, 0.0f, 0.0f));  // now 8 m away
    scene.runFrame(kFrame);
    EXPECT_NEAR(device().activeVoice("engine")->gain, 0.125f, 1e-5f);
    EXPECT_EQ(device().playCount("engine"), 1);  // updated, not restarted
}

// The horn at x = -4 is 4 m from the camera at 0 and from the car at -8. Its level is the same for
// both, so the sign of the pan tells which of them is hearing.
TEST_F(AudioMixerTest, TheListenerSwitchedOnLastHearsUntilItIsOff)
{
    scene.createObject("camera").addComponent<AudioListener>();
    SceneObject& car = scene.createObject("car");
    car.transform().setPosition(Vec3(-8.0f, 0.0f, 0.0f));
    AudioListener& carEars = car.addComponent<AudioListener>();
    // Switched off before the first frame, so that the camera is the one hearing at the start.
    carEars.setEnabled(false);
    AudioSource& source = speakerAt(Vec3(-4.0f, 0.0f, 0.0f), test::constantClip("horn", 10.0));
    source.Play();
    scene.runFrame(kFrame);
    EXPECT_LT(device().activeVoice("horn")->pan, -0.9f) << "the camera hears it on its left";

    carEars.setEnabled(true);
    scene.runFrame(kFrame);
    EXPECT_GT(device().activeVoice("horn")->pan, 0.9f) << "the car hears it on its right";

    // Hearing falls back to the camera's listener, which stayed enabled all along and needs no new
    // call.
    carEars.setEnabled(false);
    scene.runFrame(kFrame);
    EXPECT_LT(device().activeVoice("horn")->pan, -0.9f);
}

TEST_F(AudioMixerTest, WithoutAListenerEverySourceIsHeardFlat)
{
    speakerAt(Vec3(100.0f, 0.0f, 0.0f), test::constantClip("far", 10.0)).Play();
    scene.runFrame(kFrame);
    // Next to a listener, 100 m would leave a fully spatial source barely audible. With nobody to
    // measure from, it keeps its full volume and a centred pan.
    EXPECT_FLOAT_EQ(device().activeVoice("far")->gain, 1.0f);
    EXPECT_FLOAT_EQ(device().activeVoice("far")->pan, 0.0f);
}

TEST_F(AudioMixerTest, ARemovedSourceIsStoppedOnTheDevice)
{
    AudioSource& source = speakerAt(Vec3(0.0f), test::constantClip("loop", 1.0));
    // A looping voice would not end by itself, so an empty device at the end can come only from
    // the removal.
    source.setLoop(true);
    source.Play();
    scene.runFrame(kFrame);
    ASSERT_EQ(device().active().size(), 1u);
    // The source goes with its object, so the reference must not be used from here on.
    scene.remove(source.object());
    scene.runFrame(kFrame);
    EXPECT_TRUE(device().active().empty());
}

TEST(AudioMixerSetUp, FindsSourcesThatPlayedBeforeItWasAdded)
{
    Scene scene;
    AudioSource& source = scene.createObject("early").addComponent<AudioSource>();
    source.setClip(test::constantClip("early", 1.0));
    source.Play();
    scene.runSeconds(0.2f, kFrame);
    AudioMixer& mixer = scene.addService<AudioMixer>(std::make_unique<NullAudioDevice>());
    scene.runFrame(kFrame);
    ASSERT_EQ(mixer.nullDevice()->playCount("early"), 1);
    // The record carries the moment of Play(), 0, and not the 0.2 s at which the mixer appeared.
    // The 1 s clip is still sounding then, so there is a voice left to find.
    EXPECT_NEAR(mixer.nullDevice()->history()[0].startTime, 0.0, 1e-9);
}

// What a headless run leaves behind: every sound in the order it began, with
// its clip, level, place and time, the same on every run.
TEST_F(AudioMixerTest, AHeadlessRunRecordsWhatWasPlayedInOrder)
{
    scene.createObject("camera").addComponent<AudioListener>();
    AudioSource& music = scene.createObject("bgm").addComponent<AudioSource>();
    music.setClip(test::constantClip("field", 4.0));
    music.setLoop(true);
    music.Play();
    scene.runSeconds(0.5f, kFrame);
    AudioSource::PlayClipAtPoint(scene, test::constantClip("hit_wood", 0.2), Vec3(0.0f, 0.0f, 2.0f), 1.0f);
    scene.runSeconds(0.5f, kFrame);
    music.PlayOneShot(test::constantClip("money", 0.3), 0.6f);
    // The run ends at 2.0 s. The hit ended at 0.7 and the coin sound at 1.3, while the 4 s music
    // is still in its first pass.
    scene.runSeconds(1.0f, kFrame);

    const auto& played = device().history();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "field");
    EXPECT_TRUE(played[0].loop);
    EXPECT_EQ(played[1].clip, "hit_wood");
    EXPECT_NEAR(played[1].startTime, 0.5, 1e-6);
    EXPECT_EQ(played[1].position, Vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(played[2].clip, "money");
    EXPECT_FLOAT_EQ(played[2].volume, 0.6f);
    EXPECT_NEAR(played[2].startTime, 1.0, 1e-6);
    ASSERT_EQ(device().active().size(), 1u);  // only the looping music is left
    EXPECT_EQ(device().active().begin()->second.started.clip, "field");
}

// A town left running headless for hours must not keep every sound it made:
// the record keeps the latest, and the counts stay whole.
TEST(NullAudioDeviceRecord, KeepsTheLatestSoundsAndCountsThemAll)
{
    NullAudioDevice device;
    const AudioClipRef hit = test::constantClip("hit", 0.1);
    const auto total = static_cast<VoiceId>(NullAudioDevice::kHistoryLimit + 10);
    // Ids start at 1 and ten more sounds are made than the history holds. Ids 1 to 10 drop out and
    // 11 becomes the oldest, while playCount() still reports the full total, so it cannot be
    // counted from the history.
    for (VoiceId id = 1; id <= total; ++id) {
        VoiceStart voice;
        voice.clip = hit;
        device.start(id, voice);
        // Stopping each voice at once keeps the active set empty; the history entry outlives the
        // voice.
        device.stop(id);
    }
    ASSERT_EQ(device.history().size(), NullAudioDevice::kHistoryLimit);
    EXPECT_EQ(device.history().front().id, 11u);
    EXPECT_EQ(device.history().back().id, total);
    EXPECT_EQ(device.playCount("hit"), static_cast<int>(total));
    EXPECT_EQ(device.playCount("miss"), 0);
    EXPECT_TRUE(device.active().empty());
}

} // namespace
} // namespace torvel

namespace torvel {
namespace {

// The player's volumes reach a playing voice at once: music by the music
// volume, everything else by the effects volume, both by the master.
TEST(AudioMixerPlayerVolumes, ScaleMusicAndEffectsApart)
{
    AppContext app;
    // Declared after app and before the scene, so on the way out the scene goes first, then the
    // installation, then the context it refers to.
    const AppContext::Installed installed(app);
    Scene scene;
    AudioMixer& mixer = scene.addService<AudioMixer>(std::make_unique<NullAudioDevice>());
    AudioSource& music = scene.createObject("music").addComponent<AudioSource>();
    music.setMusic(true);
    music.setClip(test::constantClip("tune", 10.0));
    AudioSource& effect = scene.createObject("effect").addComponent<AudioSource>();
    effect.setClip(test::constantClip("bang", 10.0));
    music.Play();
    effect.Play();

    // The order is master, music, effects. The tune gets 0.5 * 0.4 = 0.2 and the bang 0.5 * 0.8 =
    // 0.4; the sources' own volumes are not touched.
    app.volumes = {0.5f, 0.4f, 0.8f};
    scene.runFrame(test::kFrame);

    EXPECT_NEAR(mixer.nullDevice()->activeVoice("tune")->gain, 0.2f, 1e-5f);
    EXPECT_NEAR(mixer.nullDevice()->activeVoice("bang")->gain, 0.4f, 1e-5f);
    app.volumes.master = 0.0f;
    scene.runFrame(test::kFrame);
    // A master of 0 mutes the voice without ending it: it is still active on the device and could
    // be turned up again.
    EXPECT_EQ(mixer.nullDevice()->activeVoice("bang")->gain, 0.0f);
}

} // namespace
} // namespace torvel
