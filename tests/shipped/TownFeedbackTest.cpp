// The town as it ships answers the player: a blow on a townsperson shows its
// number, effect and blood and is heard; the person talks when greeted and
// when angered; a knock-out pays with a sound; three knock-outs show blood on
// the player. Each case puts a person from the scene's own templates next to
// the player and reads what a player would see or hear.
#include "game/combat/BloodDecalManager.h"
#include "game/combat/DamageMessage.h"
#include "game/frame/MyCommon.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Language.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/BloodSplashEmitter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiText.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using test::kTownFrame;

// Sets townspeople beside the player, hits or greets them, and reads labels, effects, voices and
// blood from the scene. personBesideThePlayer supplies the target, punch sends it damage in the
// player's name and steps one frame, and the reading helpers report the outcome. This function
// searches the voices a source holds at the moment and skips those without a clip. Checks on
// fleeting things therefore come soon after the blow, before a case runs on for longer.
bool played(AudioSource& source, const std::string& clip)
{
    for (const SourceVoice& voice : source.voices())
        if (voice.clip && voice.clip->name() == clip)
            return true;
    return false;
}

class TownFeedback : public testing::Test {
protected:
    void SetUp() override
    {
        // The language is set before the scene loads because the expected lines are English. It is
        // static state that outlasts the scene, so TearDown resets it for later tests.
        Language::set(SystemLanguage::English);
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        SceneLoader loader(DataPaths::root());
        m_scene = loader.loadScene("main");
        m_input = std::make_shared<test::ManualInputSource>();
        // The input service and the fixture share this source, which lets a case press a button
        // between frames.
        m_scene->addService<InputService>().addSource(m_input);
        m_scene->runFrame(kTownFrame);
    }
    void TearDown() override { Language::resetToEnvironment(); }

    SceneObject& playerBody() const { return *m_scene->findPath("Player/Body"); }

    // A copy of a town template, made out of the player's reach and then put
    // two metres in front of the player, as if it had walked there.
    SceneObject& personBesideThePlayer(const std::string& templateName)
    {
        SceneObject* model = m_scene->findPath("PersonTemplates/" + templateName);
        EXPECT_NE(model, nullptr) << templateName;
        const Vec3 player = playerBody().transform().position();
        SceneObject& person = ObjectPool::of(*m_scene).spawn(*model, player + Vec3(0, 0, 10), Quat(1, 0, 0, 0));
        // The newcomer lives through some frames at ten metres before it is moved, and through as
        // many again afterwards, so a case meets it settled and not in its first frame.
        m_scene->runSeconds(0.3f, kTownFrame);
        // The rigid body sits on the first child, and that is what moves; the root is not touched.
        // Positions are therefore read from child(0) throughout.
        person.child(0)->getComponent<RigidBody>()->movePosition(player + Vec3(0, 0, 2));
        m_scene->runSeconds(0.3f, kTownFrame);
        return person;
    }

    void punch(SceneObject& person, float amount)
    {
        const Vec3 at = person.child(0)->transform().position() + Vec3(0, 1.2f, 0);
        // The message goes to the root, not to the child that carries the body. The amount counts
        // tenfold in health: 3 shows as 30.
        person.sendMessage(DamageMessage::kApplyDamage,
                           DamageMessage::make(amount, at, HowAttackKind::Fist, m_scene->findPath("Player")->ref()));
        // The blow's results are read only after the game has had a frame to act on them.
        m_scene->runFrame(kTownFrame);
    }

    std::string text(SceneObject& person, const char* path) const
    {
        SceneObject* line = person.find(path);
        const UiText* label = line ? line->getComponent<UiText>() : nullptr;
        // A missing line or label gives a marker with its path, so a comparison fails with a
        // readable message. The marker is not empty, so lineSaidWithin returns it at once instead
        // of waiting.
        return label ? label->text : "<no line " + std::string(path) + ">";
    }

    // The lines a person's speech panel shows within a few seconds.
    std::string lineSaidWithin(SceneObject& person, float seconds)
    {
        // The panel is read before each step, so a line already on show costs no frame. If the
        // time runs out the result is empty, which no expected line matches.
        for (float t = 0.0f; t < seconds; t += kTownFrame) {
            const std::string said = text(person, "Body/SpeechPanel/SpeechText");
            if (!said.empty())
                return said;
            m_scene->runFrame(kTownFrame);
        }
        return "";
    }

    // The opacity of the player's least visible blood decal.
    float bloodShown() const
    {
        const auto* decals = m_scene->findObjectOfType<BloodDecalManager>();
        EXPECT_TRUE(decals && !decals->renderers.empty());
        // Starts at full opacity and takes the minimum; a decal reference that is gone counts as
        // 0. With opacities 0.7 and 0.4 the result is 0.4, so a value above zero means that every
        // decal shows.
        float least = 1.0f;
        for (const Ref<MeshRenderer>& decal : decals ? decals->renderers : std::vector<Ref<MeshRenderer>>{})
            least = std::min(least, decal ? decal->drawnColor().a : 0.0f);
        return least;
    }

    std::unique_ptr<Scene> m_scene;
    std::shared_ptr<test::ManualInputSource> m_input;
};

TEST_F(TownFeedback, ABlowOnATownspersonShowsItsNumberEffectAndBloodAndIsHeard)
{
    SceneObject& person = personBesideThePlayer("TemplateStudentNormal");
    punch(person, 3.0f);  // 30 off a health of 100: hurt, not down

    EXPECT_EQ(text(person, "Body/DamageLabel"), "30");
    EXPECT_TRUE(m_scene->find("HitEffect")->getComponent<ParticleEffect>()->isAlive());
    EXPECT_FALSE(person.getComponent<BloodSplashEmitter>()->splashes().empty());
    EXPECT_TRUE(played(*person.getComponent<AudioSource>(), "voice_male_damage"));
    // The spoken line is checked last because waiting for it runs frames, while the checks above
    // belong to the first frame after the blow.
    EXPECT_EQ(lineSaidWithin(person, 3.0f), "I'm angry!");
}

TEST_F(TownFeedback, TheTalkButtonAppearsNearAPersonAndItsGreetingShows)
{
    SceneObject* talkButton = m_scene->findPath("_HudCanvas/PanelWalk/talkBtn");
    ASSERT_NE(talkButton, nullptr);
    // Read before anyone is brought near; otherwise a button that is always shown would pass the
    // later check.
    EXPECT_FALSE(talkButton->activeInHierarchy()) << "shown with nobody to talk to";

    SceneObject& keeper = personBesideThePlayer("TemplateShopKeeper");
    EXPECT_TRUE(talkButton->activeInHierarchy());
    EXPECT_EQ(m_scene->findPath("_HudCanvas/TextTalkInfo")->getComponent<UiText>()->text,
              "Talk to Shop Keeper\n<Press Talk>");

    m_input->press("talkBtn");
    // The button is down for exactly this frame. Without it, press and release would both happen
    // before the game steps.
    m_scene->runFrame(kTownFrame);
    m_input->release("talkBtn");
    EXPECT_EQ(lineSaidWithin(keeper, 1.0f), "May I help you?");
    EXPECT_EQ(text(keeper, "Body/SpeechPanel/SpeakerName"), "[ Shop Keeper ]");
}

TEST_F(TownFeedback, KnockOutsPayWithASoundAndBloodyThePlayer)
{
    // Each round spawns its own person, so the three blows are three knock-outs and not repeated
    // hits on one body.
    for (int i = 0; i < 3; ++i) {
        SceneObject& person = personBesideThePlayer("TemplateStudentNormal");
        punch(person, 20.0f);  // 200 off a health of 100
        m_scene->runFrame(kTownFrame);
    }
    // The pay sound comes from the GameFrame's source, not from the person who was hit.
    EXPECT_TRUE(played(*m_scene->findPath("GameFrame")->getComponent<AudioSource>(), "money"));
    m_scene->runFrame(kTownFrame);
    EXPECT_GT(bloodShown(), 0.0f) << "no blood after three knock-outs";
}

TEST_F(TownFeedback, BeforeAnyKnockOutThePlayerShowsNoBlood)
{
    m_scene->runFrame(kTownFrame);
    EXPECT_EQ(bloodShown(), 0.0f);
}

TEST_F(TownFeedback, AKnockedOutPersonsCapFallsWithTheHeadAndTheBodyComesToRest)
{
    SceneObject& person = personBesideThePlayer("TemplateStudentNormal");
    SceneObject* cap = person.findDeep("Cap", true);
    ASSERT_NE(cap, nullptr);
    // The cap is switched on by hand, so the case does not depend on whether this person came
    // wearing it.
    cap->setActive(true);
    punch(person, 1000.0f);
    m_scene->runSeconds(3.0f, kTownFrame);

    const HumanoidRig* rig = person.child(0)->getComponent<HumanoidRig>();
    ASSERT_NE(rig, nullptr);
    const Vec3 head = rig->boneObject(HumanBodyBones::Head)->transform().position();
    const Vec3 hips = rig->boneObject(HumanBodyBones::Hips)->transform().position();
    EXPECT_LT(head.y, 1.0f) << "the body did not fall";
    EXPECT_LT(glm::length(cap->transform().position() - head), 0.45f) << "the cap stayed where the head was";

    // The hips are compared at 3 s and 6 s after the blow, on the ground plane only. The limit of
    // 0.3 m over three seconds allows slight settling, about 0.1 m a second, but no steady slide.
    m_scene->runSeconds(3.0f, kTownFrame);
    const Vec3 later = rig->boneObject(HumanBodyBones::Hips)->transform().position();
    EXPECT_LT(glm::length(Vec2(later.x - hips.x, later.z - hips.z)), 0.3f) << "the body slides along the ground";
}

} // namespace
} // namespace torvel
