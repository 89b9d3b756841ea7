/*
 * These tests send contacts to a component that plays a sound where its object is, and read the
 * result from a null audio device that records what was played. The fixture builds a crate under a
 * moved parent, so world and local positions differ. Contacts are delivered by hand and a frame is
 * run before the device is read.
 */
#include "game/frame/EasySound.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;

class EasySoundTest : public testing::Test {
protected:
    // The clip holds 300 samples at 1000 per second, so it lasts 0.3 s.
    EasySoundTest()
        : mixer(scene.addService<AudioMixer>(std::make_unique<NullAudioDevice>())),
          clip(std::make_shared<AudioClip>("hit_wood", 1000, 1, std::vector<float>(300, 0.5f)))
    {
        SceneObject& parent = scene.createObject("crate stack");
        parent.transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
        crate = &scene.createObject("crate", &parent);
        crate->transform().setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        crate->addComponent<EasySound>().sound = clip;
    }
    // Called through the base type with an empty contact, so no colliders or physics steps are
    // needed.
    void touch() { static_cast<Component*>(crate->getComponent<EasySound>())->contactBegan(Contact{}); }
    const NullAudioDevice& device() { return *mixer.nullDevice(); }

    // The scene must be declared before the mixer, which is bound to a service added to it while
    // the members are initialised.
    Scene scene;
    AudioMixer& mixer;
    AudioClipRef clip;
    SceneObject* crate = nullptr;
};

TEST_F(EasySoundTest, EveryContactPlaysOnceAtFullVolumeWhereTheObjectIs)
{
    touch();
    scene.runFrame(kFrame);
    crate->transform().setPosition(Vec3(0.0f, 0.0f, 5.0f));
    touch();
    scene.runFrame(kFrame);
    ASSERT_EQ(device().playCount("hit_wood"), 2);
    // The parent's 10 in x plus the crate's own 1 in y. A local position would have given (0, 1,
    // 0).
    EXPECT_EQ(device().history()[0].position, Vec3(10.0f, 1.0f, 0.0f));
    EXPECT_EQ(device().history()[1].position, Vec3(0.0f, 0.0f, 5.0f));
    for (const PlayedSound& p : device().history()) {
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
        EXPECT_FALSE(p.loop);
    }
}

TEST_F(EasySoundTest, TheSoundStaysWhereItBeganAndOutlivesTheObject)
{
    touch();
    scene.runFrame(kFrame);
    crate->transform().setPosition(Vec3(50.0f, 0.0f, 0.0f));
    // The crate is moved and then removed while the clip still runs, so the voice can depend on
    // neither its position nor its life.
    scene.remove(*crate);
    scene.runFrame(kFrame);
    ASSERT_EQ(device().active().size(), 1u);
    EXPECT_EQ(device().active().begin()->second.started.position, Vec3(10.0f, 1.0f, 0.0f));
    scene.runSeconds(0.3f, kFrame);
    EXPECT_TRUE(device().active().empty());  // gone after the clip's 0.3 s
    EXPECT_EQ(scene.find(AudioSource::kOneShotObjectName), nullptr);
}

TEST_F(EasySoundTest, WithoutASoundAContactPlaysNothing)
{
    crate->getComponent<EasySound>()->sound = nullptr;
    touch();
    scene.runFrame(kFrame);
    EXPECT_TRUE(device().history().empty());
    // The helper object must be absent too, not just the sound.
    EXPECT_EQ(scene.find(AudioSource::kOneShotObjectName), nullptr);
}

} // namespace
} // namespace torvel
