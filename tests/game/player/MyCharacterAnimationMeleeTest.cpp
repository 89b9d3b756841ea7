// The player's melee buttons against an animator whose triggers stay set (no
// trigger transitions), so each test reads exactly what a frame fired: the
// "not while attacking" rows, the guard release, two buttons in one frame, the
// stance and swing tables by prop kind, the action index, the shared audio
// source, the trail's switch-off, the panels and the drop. One case runs the
// shipped player controller to see a punch refused during a kick.
#include "game/player/MyCharacterAnimationMelee.h"

#include "game/combat/PropExtend.h"
#include "game/combat/PropManager.h"
#include "game/combat/Shooter.h"
#include "game/combat/SpellMagicManager.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestClips.h"
#include "platform/character/CharacterInputBase.h"
#include "platform/character/CharacterMeleeThirdPerson.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TrailEffect.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using Melee = MyCharacterAnimationMelee;
using test::kFrame;

// The one transition leads from Kick back to Idle when the 0.5 s clip ends, so a test enters an
// attack only by playing Kick itself. Kick alone carries the "Attack" tag. ActionIndex defaults to
// 0, so a -1 read from it must have been written by the component.
const char* kMeleeController = R"({
  "clips": [{"name": "Still", "length": 1, "loop": true}, {"name": "Blow", "length": 0.5}],
  "controllers": [{
    "name": "MeleeTest",
    "parameters": [
      {"name": "Forward", "type": "Float"}, {"name": "Turn", "type": "Float"}, {"name": "Jump", "type": "Float"},
      {"name": "Crouch", "type": "Bool"}, {"name": "OnGround", "type": "Bool"},
      {"name": "ActionIndex", "type": "Int", "default": 0},
      {"name": "IsEquip1H", "type": "Bool"}, {"name": "IsEquip2H", "type": "Bool"}, {"name": "GuardFlg", "type": "Bool"},
      {"name": "Push", "type": "Trigger"}, {"name": "Sweep", "type": "Trigger"},
      {"name": "SwingAttackH", "type": "Trigger"}, {"name": "Swing2HAttack", "type": "Trigger"},
      {"name": "SwingSwordAttackH", "type": "Trigger"}, {"name": "SwingAttackV", "type": "Trigger"},
      {"name": "SwingSwordAttackV", "type": "Trigger"}, {"name": "SwingAttack", "type": "Trigger"},
      {"name": "Guard", "type": "Trigger"}, {"name": "Special", "type": "Trigger"}, {"name": "Throw", "type": "Trigger"},
      {"name": "Attack1", "type": "Trigger"}, {"name": "Attack2", "type": "Trigger"}],
    "layers": [{"name": "Base", "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": "Still"}, {"name": "Kick", "clip": "Blow", "tag": "Attack"}],
      "transitions": [{"from": "Kick", "to": "Idle", "exitTime": 1, "duration": 0}]}]}]})";

// The order matters: fired() reports triggers in this order, whatever order they were set in, and
// expected lists have to follow it. Attack1 and Attack2 exist in the controller but are not
// watched.
const std::vector<std::string> kTriggers = {Melee::kPush,          Melee::kSweep,        Melee::kSwingAttackH,
                                            Melee::kSwing2HAttack, Melee::kSwingSwordAttackH,
                                            Melee::kSwingAttackV,  Melee::kSwingSwordAttackV,
                                            Melee::kSwingAttack,   Melee::kGuard,        Melee::kSpecial,
                                            Melee::kThrow};

// Parsed once and shared by the tests. Being static, it outlives each MeleeWorld that takes it as
// its default argument.
const AnimationLibrary& testLibrary()
{
    static const AnimationLibrary library = [] {
        AnimationLibrary l;
        l.add(nlohmann::json::parse(kMeleeController), "melee-test.json");
        return l;
    }();
    return library;
}

// A player body with the melee component, its six props, panels and buttons, all owned by the
// scene; the raw pointers are only shortcuts into it. The scene is declared first because the
// members after it are built from it.
struct MeleeWorld {
    Scene scene;
    std::shared_ptr<test::ManualInputSource> input =
        scene.addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
    SceneObject& body = scene.createObject("Body");
    SceneObject& stash = scene.createObject("PropStash");
    SceneObject& panelFist = scene.createObject("PanelFistMelee");
    SceneObject& panelProp = scene.createObject("PanelPropMelee");
    SceneObject& btnPickUp = scene.createObject("BtnPickUpProp");
    SceneObject& btnDrop = scene.createObject("BtnDropProp");
    Animator* animator = nullptr;
    AudioSource* audio = nullptr;
    Melee* melee = nullptr;
    PropManager* props = nullptr;
    // Keyed by the kind a prop was created with. Changing propKind later does not move the entry,
    // so a test can still find the prop under its old kind.
    std::map<PropKind, PropExtend*> propOfKind;

    // `beside` puts components next to the melee one before it is created.
    explicit MeleeWorld(const char* controller = "MeleeTest",
                        const AnimationLibrary& library = testLibrary(),
                        const std::function<void(MeleeWorld&)>& beside = {})
    {
        body.setActive(false);  // fields first, then created
        animator = &body.addComponent<Animator>();
        animator->controller = {controller, library.controller(controller)};
        audio = &body.addComponent<AudioSource>();
        // At this point the animator and audio source exist, but melee and props are still null,
        // so a callback may use only the first two.
        if (beside)
            beside(*this);
        melee = &body.addComponent<Melee>();
        makeProps();
        melee->m_propMgr = props->ref<PropManager>();
        melee->m_panelFistMelee = panelFist.ref();
        melee->m_panelPropMelee = panelProp.ref();
        melee->m_btnPickUpProp = btnPickUp.ref();
        melee->m_btnDropProp = btnDrop.ref();
        body.setActive(true);
        // The first frame lets the component settle the panels, so a test may read them straight
        // after construction.
        frame();
    }

    void makeProps()
    {
        props = &stash.addComponent<PropManager>();
        const std::vector<std::pair<const char*, PropKind>> kinds = {
            {"Bat", PropKind::Blunt1H},    {"Pole", PropKind::Blunt2H}, {"Katana", PropKind::Sword1H},
            {"Greatsword", PropKind::Sword2H}, {"Hatchet", PropKind::Axe1H}, {"Axe", PropKind::Axe2H}};
        for (const auto& [name, kind] : kinds) {
            // The props hang under the body, while the manager that lists them sits on the stash.
            // The stash can thus hold other objects, such as the lying prop in the drop test.
            SceneObject& o = scene.createObject(name, &body);
            auto& prop = o.addComponent<PropExtend>();
            prop.propName = prop.propNameEnglish = name;
            prop.propKind = kind;
            props->props.push_back(prop.ref<PropExtend>());
            propOfKind[kind] = &prop;
        }
    }

    void frame() { scene.runFrame(kFrame); }
    void frames(int n) { scene.runFrames(n, kFrame); }
    void seconds(float s) { scene.runSeconds(s, kFrame); }
    void tap(const std::string& button)
    {
        // The button is down for exactly one frame. The release comes after that frame and is seen
        // only by the next one, so checks made right after a tap still see the state of the press.
        input->press(button);
        frame();
        input->release(button);
    }
    // Takes the prop as a pick-up would, and lets the stance follow.
    void hold(PropKind kind)
    {
        props->Equip(*propOfKind.at(kind));
        frame();
    }
    // Jumps straight into the tagged state without setting a trigger, so fired() stays empty
    // unless a button adds something. Left alone, the attack ends after 0.5 s.
    void attack() { animator->Play("Kick"); }

    // The triggers set since the last call, cleared for the next.
    std::vector<std::string> fired()
    {
        std::vector<std::string> out;
        for (const std::string& t : kTriggers)
            if (animator->GetBool(t)) {
                // GetBool reads a trigger without using it up, so it has to be reset here or the
                // next call would report it again.
                out.push_back(t);
                animator->ResetTrigger(t);
            }
        return out;
    }
    // The clip of the source's main voice and how far ahead of now it starts.
    std::optional<std::pair<std::string, double>> pendingSound()
    {
        // One-shot voices are skipped, since a delayed sound sits on the main voice. The second
        // value is the delay still to run: 0.3 for a sound due in 0.3 s, about 0 for one that
        // starts now. With no clip on the main voice the result is empty.
        for (const SourceVoice& v : audio->voices())
            if (!v.oneShot && v.clip)
                return std::pair{v.clip->name(), v.startTime - scene.clock().exactRealtime()};
        return std::nullopt;
    }
};

using Fired = std::vector<std::string>;

// ---- the button rows

struct RowCase {
    const char* button;
    // Empty means bare hands.
    std::optional<PropKind> held;
    bool attacking;
    // An empty list means that the press must be refused.
    Fired expected;
};

class MeleeButtonRows : public testing::TestWithParam<RowCase> {};

TEST_P(MeleeButtonRows, AttackButtonsStartOnlyOutsideAnAttack)
{
    MeleeWorld w;
    if (GetParam().held)
        w.hold(*GetParam().held);
    // Drops whatever the set-up has fired. The attack is started after this and after hold(), so
    // the frame of the button press is the first one inside it.
    w.fired();
    if (GetParam().attacking)
        w.attack();
    w.tap(GetParam().button);
    EXPECT_EQ(w.fired(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeleeButtonRows,
    testing::Values(RowCase{"punchBtn", std::nullopt, false, {"Push"}}, RowCase{"punchBtn", std::nullopt, true, {}},
                    RowCase{"kickBtn", std::nullopt, false, {"Sweep"}}, RowCase{"kickBtn", std::nullopt, true, {}},
                    RowCase{"fireBtnH", PropKind::Blunt1H, false, {"SwingAttackH"}},
                    RowCase{"fireBtnH", PropKind::Blunt1H, true, {}},
                    RowCase{"fireBtnV", PropKind::Blunt1H, false, {"SwingAttackV"}},
                    RowCase{"fireBtnV", PropKind::Blunt1H, true, {}},
                    RowCase{"fireBtnH", std::nullopt, false, {}},  // bare fists: the swing buttons do nothing
                    RowCase{"throwBtn", std::nullopt, false, {"Throw"}},
                    RowCase{"throwBtn", std::nullopt, true, {}},
                    RowCase{"throwBtn", PropKind::Blunt1H, false, {}},  // the hands are full
                    RowCase{"fireBtnV", std::nullopt, false, {}}),
    [](const auto& info) {
        const RowCase& c = info.param;
        // Test names must be unique within the suite. This one tells only whether a prop is held,
        // not which, so a second row with the same button and attack state but another prop would
        // clash.
        return std::string(c.button) + (c.held ? "WithProp" : "Bare") + (c.attacking ? "Attacking" : "Free");
    });

// The attack check looks at the animator's state, and a trigger set earlier in the same frame does
// not change that yet. One button therefore does not block the next, and all three presses go
// through.
TEST(MyCharacterAnimationMelee, TwoAttackButtonsInOneFrameBothFire)
{
    MeleeWorld w;
    w.hold(PropKind::Sword1H);
    w.fired();
    w.input->press("punchBtn");
    w.input->press("kickBtn");
    w.input->press("fireBtnV");
    w.frame();
    EXPECT_EQ(w.fired(), (Fired{"Push", "Sweep", "SwingSwordAttackV"}));
}

TEST(MyCharacterAnimationMelee, GuardComesUpOutsideAttacksAndAlwaysGoesDown)
{
    MeleeWorld w;
    w.input->press("guardBtn");
    w.frame();
    EXPECT_TRUE(w.animator->GetBool("GuardFlg"));
    // Raising the guard is barred during an attack but lowering it is not; otherwise a release at
    // this moment would be missed and the guard would stay up.
    w.attack();
    w.input->release("guardBtn");
    w.frame();
    EXPECT_FALSE(w.animator->GetBool("GuardFlg"));  // released inside an attack

    w.attack();
    // This press falls inside the attack and is ignored. The attack is over after 0.5 s of the
    // second that follows, but the guard reacts to the press itself and not to a held button, so
    // it stays down.
    w.input->press("guardBtn");
    w.frame();
    w.seconds(1.0f);  // the attack ends while the button stays held
    EXPECT_FALSE(w.animator->IsTag(0, "Attack"));
    EXPECT_FALSE(w.animator->GetBool("GuardFlg"));  // needs a fresh press
    w.input->release("guardBtn");
    w.frame();
    // The flag is still up after the tap, because the release has not been through a frame yet.
    w.tap("guardBtn");
    EXPECT_TRUE(w.animator->GetBool("GuardFlg"));
}

// ---- stance and swings by prop kind

struct KindCase {
    // What one kind of prop must give: the two stance flags, then the triggers of the horizontal
    // and the vertical swing.
    PropKind kind;
    bool equip1H;
    bool equip2H;
    const char* horizontal;
    const char* vertical;
};

class MeleePropKinds : public testing::TestWithParam<KindCase> {};

TEST_P(MeleePropKinds, StanceAndSwingTriggers)
{
    MeleeWorld w;
    w.animator->SetBool("IsEquip1H", true);  // a stance left from before must be cleared
    w.animator->SetBool("IsEquip2H", true);
    w.hold(GetParam().kind);
    EXPECT_EQ(w.animator->GetBool("IsEquip1H"), GetParam().equip1H);
    EXPECT_EQ(w.animator->GetBool("IsEquip2H"), GetParam().equip2H);
    w.fired();
    w.tap("fireBtnH");
    EXPECT_EQ(w.fired(), Fired{GetParam().horizontal});
    // The first swing does not lead this controller into an attack state, so the second tap needs
    // no wait and is not refused.
    w.tap("fireBtnV");
    EXPECT_EQ(w.fired(), Fired{GetParam().vertical});
}

// Two-handed kinds share one stance and one pair of triggers. Among the one-handed, the sword has
// triggers of its own, the axe takes the sword's stance with the blunt swings, and the blunt prop
// has no stance flag at all.
INSTANTIATE_TEST_SUITE_P(
    Table, MeleePropKinds,
    testing::Values(KindCase{PropKind::Blunt1H, false, false, "SwingAttackH", "SwingAttackV"},
                    KindCase{PropKind::Blunt2H, false, true, "Swing2HAttack", "SwingAttackV"},
                    KindCase{PropKind::Sword1H, true, false, "SwingSwordAttackH", "SwingSwordAttackV"},
                    KindCase{PropKind::Sword2H, false, true, "Swing2HAttack", "SwingAttackV"},
                    KindCase{PropKind::Axe1H, true, false, "SwingAttackH", "SwingAttackV"},
                    KindCase{PropKind::Axe2H, false, true, "Swing2HAttack", "SwingAttackV"}),
    [](const auto& info) { return "Kind" + std::to_string(static_cast<int>(info.param.kind)); });

TEST(MyCharacterAnimationMelee, StanceFollowsAChangeOfPropOnTheNextFrameOnly)
{
    MeleeWorld w;
    w.hold(PropKind::Sword1H);
    EXPECT_TRUE(w.animator->GetBool("IsEquip1H"));
    // Equip alone does not touch the animator; the component notices the change of prop in its
    // next frame.
    w.props->Equip(*w.propOfKind.at(PropKind::Axe2H));
    EXPECT_TRUE(w.animator->GetBool("IsEquip1H"));  // not before the frame
    w.frame();
    EXPECT_FALSE(w.animator->GetBool("IsEquip1H"));
    EXPECT_TRUE(w.animator->GetBool("IsEquip2H"));
    // Setting the flag by hand shows when the component writes: it keeps quiet while the prop is
    // unchanged, so the wrong value survives until UnEquip brings the next change and clears both
    // flags.
    w.animator->SetBool("IsEquip1H", true);  // the same prop next frame: left alone
    w.frame();
    EXPECT_TRUE(w.animator->GetBool("IsEquip1H"));
    w.props->UnEquip();
    w.frame();
    EXPECT_FALSE(w.animator->GetBool("IsEquip1H"));
    EXPECT_FALSE(w.animator->GetBool("IsEquip2H"));
}

TEST(MyCharacterAnimationMelee, KindOutsideTheTableSwingsAsAOneHandBlunt)
{
    MeleeWorld w;
    // 9 is none of the kinds in the table. The map key stays Blunt1H, so hold() still finds this
    // prop.
    w.propOfKind.at(PropKind::Blunt1H)->propKind = static_cast<PropKind>(9);
    w.hold(PropKind::Blunt1H);
    EXPECT_FALSE(w.animator->GetBool("IsEquip1H"));
    EXPECT_FALSE(w.animator->GetBool("IsEquip2H"));
    w.fired();
    w.tap("fireBtnH");
    EXPECT_EQ(w.fired(), Fired{"SwingAttackH"});
}

// ---- action index

class ScriptedMeleeInput final : public CharacterInputBase {
protected:
    // 2 differs from both the parameter's default of 0 and the resting -1, so finding it in the
    // animator proves that it came through the character.
    void tick() override { state.actionIndex = 2; }
};

TEST(MyCharacterAnimationMelee, ActionIndexIsMinusOneExceptOnAHorizontalSwing)
{
    MeleeWorld w;
    // Switched off so that the new components get their fields before they are created. Gravity is
    // off because there is no ground under the body.
    w.body.setActive(false);
    w.body.addComponent<CapsuleCollider>();
    w.body.addComponent<RigidBody>().useGravity = false;
    w.body.addComponent<ScriptedMeleeInput>();
    auto& character = w.body.addComponent<CharacterMeleeThirdPerson>();
    w.melee->characterController = character.ref<CharacterMeleeThirdPerson>();
    w.body.setActive(true);
    w.hold(PropKind::Blunt1H);
    // Gives the scripted index time to reach the character. The assertion after it makes sure that
    // the -1 in the animator is not just an index that never arrived.
    w.frames(3);
    ASSERT_EQ(character.currentActionIndex(), 2);
    EXPECT_EQ(w.animator->GetInteger("ActionIndex"), -1);
    // The index is passed on only in the frame that starts the swing. One frame later it is -1
    // again, so the value must be read right after the tap.
    w.tap("fireBtnH");
    EXPECT_EQ(w.animator->GetInteger("ActionIndex"), 2);
    w.frame();
    EXPECT_EQ(w.animator->GetInteger("ActionIndex"), -1);
}

// ---- sounds on the one source

TEST(MyCharacterAnimationMelee, SoundsWaitTheirDelayAndANewOneReplacesThePending)
{
    MeleeWorld w;
    w.melee->m_soundSwing = test::constantClip("swing", 0.5);
    w.melee->m_soundSweep = test::constantClip("sweep", 0.5);
    w.melee->m_soundPush = test::constantClip("push", 0.5);
    w.hold(PropKind::Blunt1H);
    w.tap("fireBtnH");
    auto pending = w.pendingSound();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->first, "swing");
    EXPECT_NEAR(pending->second, 0.3, 1e-4);
    w.animator->Play("Idle");  // the swing is over at once
    // The kick takes over the main voice while the swing is still waiting, so the swing is never
    // heard. Its own delay of 0.2 s counts from this press and not from the earlier one.
    w.tap("kickBtn");
    pending = w.pendingSound();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->first, "sweep");
    EXPECT_NEAR(pending->second, 0.2, 1e-4);
    EXPECT_EQ(w.audio->voices().size(), 1u);  // the swing sound is gone
    // The push sound belongs to the clip's event and starts without delay.
    w.body.sendMessage("EventAttack");
    pending = w.pendingSound();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->first, "push");
    EXPECT_NEAR(pending->second, 0.0, 1e-4);
}

TEST(MyCharacterAnimationMelee, MissingClipsOrNoPropLeaveTheSourceSilent)
{
    MeleeWorld w;
    w.melee->m_soundSwing = test::constantClip("swing", 0.5);
    w.body.sendMessage("SwingAttack");  // a swing event with bare fists: trigger, no sound
    EXPECT_EQ(w.fired(), Fired{"SwingAttack"});
    // The sweep and push clips were never assigned, so neither the kick nor the event may start a
    // voice. The kick still fires its trigger, while EventAttack adds none: the list below holds
    // Sweep alone.
    w.tap("kickBtn");
    w.body.sendMessage("EventAttack");
    EXPECT_FALSE(w.pendingSound());
    EXPECT_EQ(w.fired(), Fired{"Sweep"});
}

TEST(MyCharacterAnimationMelee, ClipEventsFireTheirTriggers)
{
    MeleeWorld w;
    // A two-handed prop is held, yet the SwingAttack event fires plain SwingAttack and not
    // Swing2HAttack: clip events do not go through the table of kinds.
    w.hold(PropKind::Blunt2H);
    w.fired();
    for (const auto& [event, trigger] : std::vector<std::pair<const char*, const char*>>{
             {"SwingAttack", "SwingAttack"}, {"Guard", "Guard"}, {"SpecialAttack", "Special"}}) {
        EXPECT_TRUE(w.body.sendMessage(event)) << event;
        EXPECT_EQ(w.fired(), Fired{trigger}) << event;
    }
}

// ---- trail

TEST(MyCharacterAnimationMelee, TrailLastsFromTheLastSwingAndGoesOffOnThePropHeldThen)
{
    MeleeWorld w;
    PropExtend& bat = *w.propOfKind.at(PropKind::Blunt1H);
    auto& trail = bat.object().addComponent<TrailEffect>();
    // Off to begin with, so that finding it on proves that the swing did it.
    trail.setEnabled(false);
    bat.trailRenderer = trail.ref<TrailEffect>();
    w.hold(PropKind::Blunt1H);
    w.tap("fireBtnH");
    EXPECT_TRUE(trail.isEnabled());
    w.seconds(1.0f);
    w.animator->Play("Idle");
    // A new swing restarts the wait. The trail is still on 1 s after this one, when a wait counted
    // from the first swing would have run for 2 s, and it is off after 1.5 s.
    w.tap("fireBtnV");
    w.seconds(1.0f);  // 2 s after the first swing, 1 s after the second
    EXPECT_TRUE(trail.isEnabled());
    w.seconds(0.5f);
    EXPECT_FALSE(trail.isEnabled());

    w.tap("fireBtnH");
    w.hold(PropKind::Axe2H);  // the switch-off finds the axe, which has no trail
    w.seconds(1.5f);
    EXPECT_TRUE(trail.isEnabled());
}

TEST(MyCharacterAnimationMelee, PropWithoutTrailStillSwings)
{
    MeleeWorld w;
    // makeProps gives no prop a trail, so the swing meets an empty trailRenderer and must still
    // fire its trigger.
    w.hold(PropKind::Axe1H);
    w.fired();
    w.tap("fireBtnH");
    EXPECT_EQ(w.fired(), Fired{"SwingAttackH"});
}

// ---- panels and drop

TEST(MyCharacterAnimationMelee, PanelsFollowWhetherAPropIsHeld)
{
    MeleeWorld w;
    auto shown = [&w] {
        // Fist panel and pick-up button first, then prop panel and drop button: the two pairs
        // swap, and exactly one of them shows at a time.
        return std::vector<bool>{w.panelFist.activeSelf(), w.btnPickUp.activeSelf(), w.panelProp.activeSelf(),
                                 w.btnDrop.activeSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
    w.hold(PropKind::Sword2H);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true}));
    w.props->UnEquip();
    w.frame();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
}

TEST(MyCharacterAnimationMelee, HeldDropButtonDropsOnceAndLaterFramesDoNothing)
{
    MeleeWorld w;
    SceneObject& lying = w.scene.createObject("LyingBat", &w.stash);  // the picked-up prop waits in the stash
    lying.setActive(false);
    w.hold(PropKind::Blunt1H);
    // Pressed and never released, so the later frames run with the button still down and nothing
    // left to drop.
    w.input->press("dropPropBtn");
    w.frame();
    EXPECT_FALSE(w.props->isHavingProp);
    // The drop brings the lying prop back into the world: it is shown again and cut loose from the
    // stash, so it no longer follows the stash's parent.
    EXPECT_TRUE(lying.activeSelf());
    EXPECT_EQ(lying.transform().parent(), nullptr);
    w.frames(3);
    EXPECT_FALSE(w.props->isHavingProp);
    EXPECT_FALSE(w.animator->GetBool("IsEquip1H"));
}

// ---- with the shipped controller

TEST(MyCharacterAnimationMelee, ShippedControllerRefusesAPunchDuringAKick)
{
    const AnimationLibrary& shipped = AnimationLibrary::forDirectory(TORVEL_SOURCE_DATA_DIR);
    MeleeWorld w("Player", shipped);
    // No character component is there to report the ground, so the flag is set by hand.
    w.animator->SetBool("OnGround", true);
    w.tap("kickBtn");
    // The tap's frame sets the trigger; one more frame is run before the state is read, here and
    // after each punch.
    w.frame();
    ASSERT_EQ(w.animator->GetCurrentStateName(), "Kick");
    w.tap("punchBtn");
    w.frame();
    EXPECT_EQ(w.animator->GetCurrentStateName(), "Kick");
    // Long enough for the kick to end. The assertion keeps a kick that is still running from
    // passing for a second refusal.
    w.seconds(3.0f);
    ASSERT_FALSE(w.animator->IsTag(0, "Attack"));
    w.tap("punchBtn");
    w.frame();
    EXPECT_EQ(w.animator->GetCurrentStateName(), "Punch");
}

// The spell button and the firing clip reach the caster and the shooter
// beside the melee component; the casting clip's events run the spell on.
int shownCopies(const Scene& scene, const std::string& name)
{
    // Counts only what is active, so the hidden objects that serve as prefabs are left out
    // although their copies go by the same name.
    int count = 0;
    scene.visitAll([&](SceneObject& o) {
        count += o.name() == name && o.activeInHierarchy();
        return true;
    });
    return count;
}

TEST(MyCharacterAnimationMelee, SpellButtonCastsOnceAndTheShippedClipsRunTheSpellOn)
{
    const AnimationLibrary& shipped = AnimationLibrary::forDirectory(TORVEL_SOURCE_DATA_DIR);
    SpellMagicManager* spells = nullptr;
    MeleeWorld w("Player", shipped, [&](MeleeWorld& m) {
        SceneObject& shot = m.scene.createObject("MeleeTestShot");
        shot.setActive(false);
        SceneObject& burst = m.scene.createObject("MeleeTestBurst");
        burst.setActive(false);
        // The caster and the shooter are added before the melee component is created, so they are
        // already beside it at that moment.
        spells = &m.body.addComponent<SpellMagicManager>();
        spells->m_anim = m.animator->ref<Animator>();
        spells->shootPoint = m.body.ref();
        spells->m_shootablePrefab = shot.ref();
        spells->m_effectStep3 = burst.ref();
        spells->m_effectShootPoints = {m.body.ref()};
        Shooter& gun = m.body.addComponent<Shooter>();
        gun.shootPoint = m.body.ref();
        // The caster and the gun throw copies of the same object, so shots from both add up in one
        // count.
        gun.shootablePrefab = shot.ref();
    });
    w.animator->SetBool("OnGround", true);
    w.tap("fireBtn2");
    w.frame();
    ASSERT_EQ(w.animator->GetCurrentStateName(), "Spell");
    // A second cast would show up as a second shot in the count below.
    w.tap("fireBtn2");  // while casting: refused
    w.seconds(1.0f);
    EXPECT_EQ(shownCopies(w.scene, "MeleeTestShot"), 1) << "one cast, one shot at the clip's release";
    w.seconds(0.4f);
    EXPECT_EQ(w.animator->GetCurrentStateName(), "Spell2");
    // Time for the steps that follow the first clip. They move on by the clips' own events, with
    // no further button press.
    w.seconds(3.5f);
    EXPECT_EQ(shownCopies(w.scene, "MeleeTestBurst"), 1) << "the three steps end in a burst";

    // Shots from the spell may still be in the air, so the gun is checked by the increase. The
    // event is handled inside sendMessage, and no frame is needed before counting.
    const int flying = shownCopies(w.scene, "MeleeTestShot");
    w.body.sendMessage("FireGun");
    EXPECT_EQ(shownCopies(w.scene, "MeleeTestShot"), flying + 1) << "the firing clip's event throws one";
}

} // namespace
} // namespace torvel
