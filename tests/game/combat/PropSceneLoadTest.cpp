// The prop and hit-feedback components as a scene file sets them up: every
// designer field by its name, enumerations by value name, clips by the sound
// library's names, references by path.
#include "game/combat/BloodDecalManager.h"
#include "game/combat/DamageUI.h"
#include "game/combat/HitSoundManager.h"
#include "game/combat/MyPropPickUpTrigger.h"
#include "game/combat/PropExtend.h"
#include "game/combat/PropExtendPickUpTrigger.h"
#include "game/combat/PropManager.h"
#include "game/combat/PropShootable.h"
#include "game/frame/MyCommon.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

// Nesting under children gives the paths used for references, such as Player/Body/HandBat. Layer
// masks are plain numbers with one bit per layer: 256 is layer 8, 512 is layer 9 and 1 is layer 0.
// PropStash lists the fist and the bat by path, and KitSword names itself.
const char* const kPropScene = R"({"objects": [
  {"name": "HitSoundManager", "components": [
    {"type": "AudioSource"},
    {"type": "HitSoundManager", "fields": {"hitSe_Normal": "hit_wood", "hitSe_Glass": "hit_glass",
      "hitSe_Rock": "hit_stone", "hitSe_Fabric": "hit_wood", "hitSe_Metal": "hit_metal",
      "hitSe_HumanParts": "hit_flesh"}}]},
  {"name": "Player", "tag": "Player", "children": [
    {"name": "Body", "children": [
      {"name": "Fist", "components": [{"type": "PropExtend", "fields": {
        "propIdentify": "Fist", "targetTag": "HumanParts", "targetLayers": 256, "damageMultiplier": 1.0,
        "soundLowHit": "punch", "soundHit": "punch", "velocityHit": 4.0}}]},
      {"name": "HandBat", "components": [{"type": "PropExtend", "fields": {
        "propName": "バット", "propNameEnglish": "Bat", "propIdentify": "Bat", "propKind": "Blunt2H",
        "damageMultiplier": 2.0, "soundHit": "swing_heavy"}}]}]},
    {"name": "Puppet"},
    {"name": "PropStash", "components": [{"type": "PropManager", "fields": {
      "propFist": "Player/Body/Fist", "props": ["Player/Body/HandBat"]}}]},
    {"name": "BloodDecals", "components": [{"type": "BloodDecalManager", "fields": {
      "texBlood": ["clean", "blood1"], "m_bloodLvDownInterval": 20.0}}]}]},
  {"name": "LyingBat", "components": [{"type": "PropExtendPickUpTrigger", "fields": {
    "root": "LyingBat", "prop": "Player/Body/HandBat", "characterLayers": 512}}]},
  {"name": "KitSword", "components": [{"type": "MyPropPickUpTrigger", "fields": {
    "prop": "KitSword", "characterLayers": 1}}]},
  {"name": "Fireball", "components": [{"type": "PropShootable", "fields": {
    "damageMultiplier": 3.0, "targetTag": "HumanParts", "soundLowHit": "hit_car"}}]},
  {"name": "DamageText", "components": [{"type": "UiText"}, {"type": "DamageUI", "fields": {
    "fadeOutSpeed": 1.0, "moveValue": 0.5}}]},
  {"name": "GameFrame", "components": [{"type": "MyCommon"}]}
]})";

TEST(PropSceneLoadTest, EveryComponentTakesItsDesignerFieldsFromData)
{
    TestWorld w;
    // The JSON comes from the constant above, not from a props.json on disk, so a change to the
    // scene is made there.
    SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(w.scene, nlohmann::json::parse(kPropScene), "props.json");
    // The frame lets the components start. Hiding the bat and finding the manager are their own
    // work, not something the data says, so the checks below depend on it.
    w.frame();

    // The bat is already hidden at this point, so findPath has to reach inactive objects as well.
    const auto& bat = *w.scene.findPath("Player/Body/HandBat")->getComponent<PropExtend>();
    EXPECT_EQ(bat.propIdentify, HowAttackKind::Bat);
    EXPECT_EQ(bat.propKind, PropKind::Blunt2H);
    EXPECT_EQ(bat.propNameEnglish, "Bat");
    // Stops here when the clip name was not resolved, since the next check dereferences it.
    ASSERT_TRUE(bat.soundHit);
    EXPECT_EQ(bat.soundHit->name(), "swing_heavy");

    const auto& mgr = *w.scene.findPath("Player/PropStash")->getComponent<PropManager>();
    EXPECT_EQ(mgr.props.size(), 1u);
    // Compares addresses: the path must lead to the very component in the scene, not to an equal
    // copy.
    EXPECT_EQ(mgr.props[0].get(), &bat);
    // Nothing is equipped yet, so the manager shows the fist and hides the listed props.
    EXPECT_TRUE(mgr.propFist->object().activeSelf());
    EXPECT_FALSE(bat.object().activeSelf()) << "hidden until held";

    const auto& lying = *w.scene.find("LyingBat")->getComponent<PropExtendPickUpTrigger>();
    EXPECT_EQ(lying.characterLayers, 512u);
    EXPECT_EQ(lying.m_propMgr.get(), &mgr) << "the player's, found when left empty";

    const auto& sounds = *w.scene.find("HitSoundManager")->getComponent<HitSoundManager>();
    // The tag is longer than the material: Wall_Rock contains Rock, which picks hitSe_Rock and so
    // hit_stone.
    EXPECT_EQ(sounds.ClipFor("Wall_Rock")->name(), "hit_stone");
    // The numbers from here on repeat fields in kPropScene, so a change there must be made here
    // too.
    EXPECT_FLOAT_EQ(w.scene.find("Fireball")->getComponent<PropShootable>()->damageMultiplier, 3.0f);
    EXPECT_FLOAT_EQ(w.scene.find("DamageText")->getComponent<DamageUI>()->moveValue, 0.5f);
    EXPECT_FLOAT_EQ(w.scene.findPath("Player/BloodDecals")->getComponent<BloodDecalManager>()->m_bloodLvDownInterval,
                    20.0f);
}

} // namespace
} // namespace torvel::test
