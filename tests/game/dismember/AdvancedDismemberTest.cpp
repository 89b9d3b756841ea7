/*
 * Covers the per-part effects that sit beside a character's dismember manager: which blood effect
 * a lost limb spawns, which event it raises and whether the character dies. The fixture makes two
 * hidden effect templates, the manager's plain one and one for the head, and records the parts
 * reported by the head's trigger event. Tests kill a limb directly and count the active effect
 * copies by name.
 */
#include "game/dismember/AdvancedDismember.h"

#include "DismemberTestWorld.h"
#include "platform/render/ParticleEffect.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

using ReactionBone = HumanBodyBones;

// Templates of the manager's plain blood and of the head's own effect.
class AdvancedDismemberTest : public DismemberTestWorld {
protected:
    void SetUp() override
    {
        DismemberTestWorld::SetUp();
        plainBlood = &effectTemplate("PlainBlood");
        headBlood = &effectTemplate("HeadBlood");
        // makePerson runs this while the root is inactive, so the second component is added and
        // filled in before either one becomes active.
        makePerson([this](DismemberManager& m) {
            m.bloodEffect = plainBlood->ref();
            advanced = &m.object().addComponent<AdvancedDismember>();
            advanced->destroyAfter = 3.0f;
            advanced->Decapitation.effect = headBlood->ref();
            advanced->Decapitation.OnTrigger.addListener([this](DAMAGETYPE part) { triggered.push_back(part); });
        });
    }

    SceneObject& effectTemplate(const std::string& name)
    {
        SceneObject& o = scene.createObject(name);
        o.setActive(false);
        o.addComponent<ParticleEffect>().looping = false;
        return o;
    }

    int copiesNamed(const std::string& name) const
    {
        int n = 0;
        scene.visitAll([&](SceneObject& o) {
            // Templates share the name but are inactive, so only spawned copies are counted.
            n += o.name() == name && o.activeInHierarchy() ? 1 : 0;
            return true;
        });
        return n;
    }

    SceneObject* plainBlood = nullptr;
    SceneObject* headBlood = nullptr;
    AdvancedDismember* advanced = nullptr;
    std::vector<DAMAGETYPE> triggered;
};

TEST_F(AdvancedDismemberTest, AFatalPartWithoutAnimationUsesItsOwnEffectAndRagdolls)
{
    // Taken before the death, because the plain root pointer must not be followed once the object
    // is removed.
    const Ref<SceneObject> root = person.root->ref();
    addLimb(ReactionBone::Head, {.part = DAMAGETYPE::HEAD, .dieOnDismember = true}).LimbDie();
    EXPECT_EQ(copiesNamed("HeadBlood"), 1);
    EXPECT_EQ(copiesNamed("PlainBlood"), 0);
    EXPECT_FALSE(person.puppet->isAlive());
    EXPECT_EQ(triggered, std::vector<DAMAGETYPE>{DAMAGETYPE::HEAD});
    EXPECT_TRUE(manager->isDead);
    // destroyAfter counts only where the health ran out; the death's own
    // removal comes after five seconds.
    seconds(3.2f);
    // At 3.2 s the destroyAfter of 3 has passed, so a removal by it would show here.
    EXPECT_TRUE(root);
    seconds(2.0f);
    EXPECT_FALSE(root);
}

TEST_F(AdvancedDismemberTest, APartWithoutItsOwnEffectTakesThePlainBloodAndStaysAlive)
{
    // The default options describe an arm that does not kill when lost, and no effect was set for
    // arms.
    addLimb(ReactionBone::LeftLowerArm, {}).LimbDie();
    EXPECT_EQ(copiesNamed("PlainBlood"), 1);
    EXPECT_TRUE(person.puppet->isAlive());
    EXPECT_FALSE(manager->isDead);
    EXPECT_TRUE(triggered.empty());
    EXPECT_FALSE(advanced->hasEffect(DAMAGETYPE::ARM));
    EXPECT_TRUE(advanced->hasEffect(DAMAGETYPE::HEAD));
    EXPECT_FALSE(advanced->hasEffect(DAMAGETYPE::BODY));
}

} // namespace
} // namespace torvel::test
