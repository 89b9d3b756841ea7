// The shipped town's people can lose limbs: every townsperson template with a
// puppet carries a dismemberment manager whose death is the person's, and
// limbs on its head, arms, forearms, thighs and legs, tuned so that one sword
// or hammer blow takes an arm off while a long run of punches and kicks does
// not. The ground raises dust and sounds when pieces land on it.
#include "game/combat/FallGround.h"
#include "game/combat/PropExtend.h"
#include "game/dismember/DismemberManager.h"
#include "game/dismember/GenericDismembering.h"
#include "platform/core/DataPaths.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

// Impact speeds of the blows that land in the town: about 3 m/s for a swung
// prop, 5 m/s for a fist or a foot.
constexpr float kSwingSpeed = 3.0f;
constexpr float kPunchSpeed = 5.0f;
constexpr int kPunchesThatKill = 10;  // a townsperson's health lasts about this many

std::unique_ptr<Scene> loadTownForLimbs()
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    SceneLoader loader(DataPaths::root());
    return loader.loadScene("main");
}

// The damage multiplier of the player's props, by the kind of blow.
std::map<HowAttackKind, float> playerPropMultipliers(const Scene& scene)
{
    std::map<HowAttackKind, float> found;
    for (const PropExtend* prop : scene.find("Player")->getComponentsInChildren<PropExtend>(true))
        found[prop->propIdentify] = prop->damageMultiplier;
    return found;
}

// A prop's blow takes speed times its multiplier squared off the limb.
float limbDamage(float speed, float multiplier) { return speed * multiplier * multiplier; }

TEST(TownLimbs, EveryPuppetedTownspersonCanLoseItsLimbsToSwordsButHardlyToFists)
{
    const std::unique_ptr<Scene> town = loadTownForLimbs();
    const std::map<HowAttackKind, float> props = playerPropMultipliers(*town);
    ASSERT_TRUE(props.count(HowAttackKind::Sword) && props.count(HowAttackKind::Hanmmer) &&
                props.count(HowAttackKind::Fist) && props.count(HowAttackKind::Kick));
    const SceneObject* templates = town->find("PersonTemplates", true);
    ASSERT_NE(templates, nullptr);
    int checked = 0;
    for (std::size_t i = 0; i < templates->childCount(); ++i) {
        SceneObject& person = *templates->child(i);
        if (!person.getComponentInChildren<RagdollPuppet>(true))
            continue;
        SCOPED_TRACE(person.name());
        ++checked;
        const DismemberManager* manager = person.getComponent<DismemberManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->deathType, DEATHTYPE::CUSTOM) << "the person's own death runs";
        ASSERT_EQ(manager->OnDie.calls.size(), 1u);
        EXPECT_EQ(manager->OnDie.calls.front().target.get(), &person);
        EXPECT_TRUE(manager->bloodEffect);

        std::map<DAMAGETYPE, int> parts;
        for (const GenericDismembering* limb : person.getComponentsInChildren<GenericDismembering>(true)) {
            ++parts[limb->bodyPart];
            EXPECT_EQ(limb->dieOnDismember, limb->bodyPart == DAMAGETYPE::HEAD);
            if (limb->bodyPart != DAMAGETYPE::ARM)
                continue;
            for (HowAttackKind swung : {HowAttackKind::Sword, HowAttackKind::Hanmmer})
                EXPECT_GE(limbDamage(kSwingSpeed, props.at(swung)), limb->initialHealth);
            for (HowAttackKind bare : {HowAttackKind::Fist, HowAttackKind::Kick})
                EXPECT_LT(kPunchesThatKill * limbDamage(kPunchSpeed, props.at(bare)), limb->initialHealth);
        }
        const std::map<DAMAGETYPE, int> expected{
            {DAMAGETYPE::HEAD, 1}, {DAMAGETYPE::ARM, 4}, {DAMAGETYPE::THIGH, 2}, {DAMAGETYPE::LEG, 2}};
        EXPECT_EQ(parts, expected);
    }
    EXPECT_GE(checked, 10);
}

TEST(TownLimbs, TheGroundMakesDustAndLandingSounds)
{
    const std::unique_ptr<Scene> town = loadTownForLimbs();
    const FallGround* ground = town->find("Ground")->getComponent<FallGround>();
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->sandEffect);
    EXPECT_TRUE(ground->hitSe_HumanParts);
    EXPECT_FALSE(ground->hitSeList.empty());
}

} // namespace
} // namespace torvel
