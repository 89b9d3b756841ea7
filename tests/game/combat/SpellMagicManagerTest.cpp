/*
 * Exercises a spell caster's animation-event style calls: the cast with a glow in each hand, the
 * forward shot, the two step effects and the delayed row of bursts. The fixture hangs a caster
 * with its own animator and audio source under the scene's player, gives it anchor points and
 * hidden templates, and activates it once everything is wired. Tests call a method, let simulated
 * time pass and count the active copies by template name, so each lifetime is pinned by one sample
 * before and one after its end. A separate test at the end covers the component that wears a magic
 * object out by touches.
 */
#include "game/combat/SpellMagicManager.h"

#include "game/combat/AttackBase.h"
#include "game/combat/ShootableMagicHealth.h"
#include "PropTestScene.h"
#include "platform/physics/SphereCollider.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

// Builds the smallest controller the caster needs: both spell triggers, which the tests read back
// through GetBool, and one idle state. The asset is finished before it is handed out as const.
std::shared_ptr<const AnimatorController> spellController()
{
    auto asset = std::make_shared<AnimatorController>();
    asset->name = "SpellParameters";
    asset->parameters.push_back({SpellMagicManager::kSpellAttackTrigger, ParameterType::Trigger, 0.0f});
    asset->parameters.push_back({SpellMagicManager::kSpellAttack2Trigger, ParameterType::Trigger, 0.0f});
    LayerDef layer;
    layer.name = "Base";
    layer.states.push_back(StateDef{"Idle", "", {}, -1, 1.0f, -1, true, {}});
    asset->layers.push_back(layer);
    asset->finish();
    return asset;
}

class SpellMagicManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        caster = &s.scene.createObject("Caster", s.player);
        // The caster stays inactive until its references, templates and clips are all set, so its
        // components first become active with complete fields.
        caster->setActive(false);
        anim = &caster->addComponent<Animator>();
        anim->setController(spellController());
        audio = &caster->addComponent<AudioSource>();
        spells = &caster->addComponent<SpellMagicManager>();
        spells->m_anim = anim->ref<Animator>();
        spells->rightHand = place("RightHand", {0.5f, 1.2f, 0.0f});
        spells->leftHand = place("LeftHand", {-0.5f, 1.2f, 0.0f});
        spells->spine = place("Spine", {0.0f, 1.3f, 0.0f});
        spells->footStep = place("FootStep", {0.0f, 0.0f, 0.0f});
        spells->shootPoint = place("ShootPoint", {0.0f, 1.2f, 0.8f});
        spells->m_chargeEffectPrefab = templateOf("ChargeGlow", false);
        spells->m_shootablePrefab = templateOf("MagicShot", true);
        spells->m_effectStep1 = templateOf("StepFeet", false);
        spells->m_effectStep2 = templateOf("StepChest", false);
        spells->m_effectStep3 = templateOf("MagicBurst", true);
        // The three points differ only in x, which lets the burst test tell from a burst's
        // position which point it came from.
        for (float x : {1.0f, 2.0f, 3.0f})
            spells->m_effectShootPoints.push_back(place("BurstPoint", {x, 0.0f, 2.0f}));
        spells->m_soundSpell = propClip("spell");
        spells->m_soundStep1 = propClip("step1");
        spells->m_soundStep2 = propClip("step2");
        spells->m_soundStep3 = propClip("step3");
        caster->setActive(true);
        s.w.frame();
    }

    Ref<SceneObject> place(const char* name, const Vec3& at)
    {
        SceneObject& o = s.scene.createObject(name, caster);
        o.transform().setPosition(at);
        return o.ref();
    }
    // Makes a hidden template. With `attacks` it also gets a trigger collider, a body without
    // gravity and an AttackBase, which the shot and burst tests look up on the copies to see that
    // they are armed.
    Ref<SceneObject> templateOf(const char* name, bool attacks)
    {
        SceneObject& o = s.scene.createObject(name);
        o.setActive(false);
        if (attacks) {
            o.addComponent<SphereCollider>().isTrigger = true;
            auto& body = o.addComponent<RigidBody>();
            body.useGravity = false;
            o.addComponent<AttackBase>();
        }
        return o.ref();
    }
    // Shown copies of a template in the scene (the template itself stays hidden).
    std::vector<SceneObject*> shown(const char* name)
    {
        std::vector<SceneObject*> found;
        s.scene.visitAll([&](SceneObject& o) {
            if (o.name() == name && o.activeInHierarchy())
                found.push_back(&o);
            return true;
        });
        return found;
    }
    // Drops the volume factors of playedOn and keeps the clip names in voice order, so a test can
    // compare the sequence of sounds.
    std::vector<std::string> soundsPlayed()
    {
        std::vector<std::string> names;
        for (const Played& p : playedOn(*audio))
            names.push_back(p.clip);
        return names;
    }

    PropTestScene s;
    SceneObject* caster = nullptr;
    Animator* anim = nullptr;
    AudioSource* audio = nullptr;
    SpellMagicManager* spells = nullptr;
};

TEST_F(SpellMagicManagerTest, CastFiresTriggerSoundsAndHoldsAGlowInEachHandForItsOwnTime)
{
    spells->SpellAttack();
    // The trigger is read straight after the call, with no frame in between that could consume it.
    EXPECT_TRUE(anim->GetBool(SpellMagicManager::kSpellAttackTrigger));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"spell"});
    auto glows = shown("ChargeGlow");
    ASSERT_EQ(glows.size(), 2u);
    // The indices rely on the scene visit reaching the right hand, which the fixture creates
    // first, before the left one.
    EXPECT_EQ(glows[0]->transform().parentObject(), spells->rightHand.get());
    EXPECT_EQ(glows[1]->transform().parentObject(), spells->leftHand.get());

    // The casts fall at 0 and 1.0 s, so their glows end at 1.5 and 2.5 s. At 1.6 s only the second
    // pair is left, and at 2.6 s none; a single shared timer would fail one of these counts.
    s.seconds(1.0f);
    spells->SpellAttack();
    EXPECT_EQ(shown("ChargeGlow").size(), 4u);
    s.seconds(0.6f);
    EXPECT_EQ(shown("ChargeGlow").size(), 2u) << "each pair goes 1.5 s after its own cast";
    s.seconds(1.0f);
    EXPECT_TRUE(shown("ChargeGlow").empty());
}

TEST_F(SpellMagicManagerTest, ShotFliesAlongTheCharactersFacingArmedForFiveSeconds)
{
    // A quarter turn about Y carries +Z onto +X, so the speed of 20 must appear entirely in x.
    caster->transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // facing +X
    spells->SpellShooting();
    auto shots = shown("MagicShot");
    ASSERT_EQ(shots.size(), 1u);
    expectNear(shots[0]->getComponent<RigidBody>()->velocity(), Vec3(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(shots[0]->getComponent<AttackBase>()->attackEnable);

    // The samples at 4.9 and 5.1 s enclose the five-second lifetime.
    s.seconds(4.9f);
    EXPECT_EQ(shown("MagicShot").size(), 1u);
    s.seconds(0.2f);
    EXPECT_TRUE(shown("MagicShot").empty());
}

TEST_F(SpellMagicManagerTest, StepsRiseFromFeetAndChestForTwoSeconds)
{
    spells->SpellingStep1();
    spells->SpellingStep2();
    auto feet = shown("StepFeet");
    auto chest = shown("StepChest");
    ASSERT_EQ(feet.size(), 1u);
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_EQ(feet[0]->transform().parentObject(), spells->footStep.get());
    EXPECT_EQ(chest[0]->transform().parentObject(), spells->spine.get());
    const Quat lean = feet[0]->transform().rotation();
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1. The
    // length check belongs to it: without unit length, a dot product near 1 would not prove that
    // the rotations agree.
    EXPECT_NEAR(std::abs(glm::dot(lean, SpellMagicManager::step1Rotation())), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(lean), 1.0f, 1e-4f);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"step1", "step2"}));

    s.seconds(2.1f);
    EXPECT_TRUE(shown("StepFeet").empty());
    EXPECT_TRUE(shown("StepChest").empty());
}

TEST_F(SpellMagicManagerTest, StepThreeBurstsAtEachPointInOrderEveryPointFifteen)
{
    spells->SpellingStep3();
    // Burst times: 1.5, 1.65 and 1.8 s after the start; each lasts 3 s.
    const struct {
        // The bursts end at 4.5, 4.65 and 4.8 s. Each sample lies 0.05 s before or after a start
        // or an end, so a spacing or lifetime that is off by more than that changes a count.
        float at;
        std::size_t bursts;
    } timeline[] = {{1.45f, 0}, {1.55f, 1}, {1.70f, 2}, {1.85f, 3}, {4.45f, 3}, {4.55f, 2}, {4.70f, 1}, {4.85f, 0}};
    float now = 0.0f;
    for (const auto& row : timeline) {
        // The rows hold times since the start while seconds() takes a duration, so only the
        // difference to the previous row is run.
        s.seconds(row.at - now);
        now = row.at;
        EXPECT_EQ(shown("MagicBurst").size(), row.bursts) << "at " << row.at << " s";
        // Exact comparison works here because row.at was initialised from the same literal and
        // never computed.
        if (row.at == 1.85f) {
            auto bursts = shown("MagicBurst");
            for (SceneObject* burst : bursts)
                EXPECT_TRUE(burst->getComponent<AttackBase>()->attackEnable);
            std::vector<float> xs;
            for (SceneObject* burst : bursts)
                xs.push_back(burst->transform().position().x);
            // Sorting makes the check independent of the visit order: it shows that every point
            // received exactly one burst, while the timeline shows how they are spaced.
            std::sort(xs.begin(), xs.end());
            EXPECT_EQ(xs, (std::vector<float>{1.0f, 2.0f, 3.0f}));
            EXPECT_EQ(bursts[0]->transform().parentObject(), nullptr) << "bursts stay where they are placed";
        }
    }
    // There is one sound for each burst. The clips last ten seconds, so the voice started at 1.5 s
    // has not run out when it is read at 4.85 s.
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"step3", "step3", "step3"}));
}

TEST_F(SpellMagicManagerTest, StepThreeWithoutPointsEndsWithoutBurst)
{
    spells->m_effectShootPoints.clear();
    spells->SpellingStep3();
    // Two seconds reach past 1.5 s, when the first burst would come, so the empty result is not
    // merely an early look.
    s.seconds(2.0f);
    EXPECT_TRUE(shown("MagicBurst").empty());
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(SpellMagicManagerTest, SpellingFiresTheSecondTrigger)
{
    spells->Spelling();
    EXPECT_TRUE(anim->GetBool(SpellMagicManager::kSpellAttack2Trigger));
}

// With health 0.25 two zone touches are survived, and the third touch, a contact this time,
// removes the object in the next frame. This also shows that both kinds of touch wear it off. With
// health 0 the count of -1 skips the loop and the contact, so one frame without any touch must
// remove it.
TEST(ShootableMagicHealthTest, WearsOffByTouchesAndGoesOnTheTickAfter)
{
    for (const auto& [health, touchesSurvived] : {std::pair{0.25f, 2}, std::pair{0.0f, -1}}) {
        TestWorld w;
        SceneObject& magic = w.scene.createObject("Magic");
        auto& life = magic.addComponent<ShootableMagicHealth>();
        life.health = health;
        Collider& touch = w.scene.createObject("Wall").addComponent<SphereCollider>();
        // The Ref turns false once the object is gone, whereas `magic` and `life` are plain
        // references that must not be used after that frame.
        Ref<SceneObject> alive = magic.ref();
        for (int i = 0; i < touchesSurvived; ++i) {
            life.zoneEntered(touch);
            w.frame();
            EXPECT_TRUE(alive) << "touch " << i + 1 << " of health " << health;
        }
        if (touchesSurvived > 0)
            life.contactBegan(Contact{});
        w.frame();
        EXPECT_FALSE(alive) << "health " << health;
    }
}

} // namespace
} // namespace torvel::test
