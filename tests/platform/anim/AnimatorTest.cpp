/*
 * Drives one Animator through fixed steps of 0.02 s and checks the state, arm pose, clip events
 * and travel that come out. Most tests share the controller below, which SetUp builds; the
 * condition and loop tests build smaller ones. A test sets parameters or calls Play, steps the
 * scene, then reads the state name, the arm's rotation or the recorder's calls. Parameters act on
 * the next step, while Play changes the state at once, so the number of frames between a call and
 * its check matters.
 */
#include "AnimTestWorld.h"

#include "platform/anim/AnimationService.h"

namespace torvel::testing_anim {
namespace {

// Bone keys are a time followed by angles in degrees about x, y and z. The clips hold the arm at
// different angles (Idle 0, Hurt 30, Walk 40), so the measured angle tells which clip is posing
// it. The Upper layer starts on "Nothing", which moves no bone, so even at weight 1 it leaves the
// arm to the Base layer. Many expected values below are worked out from these lengths, keys and
// durations, so change them together.
const char* kController = R"({
  "clips": [
    {"name": "Idle", "length": 1, "loop": true, "bones": {"RightUpperArm": [[0, 0, 0, 0]]}},
    {"name": "Nothing", "length": 1, "loop": true},
    {"name": "Punch", "length": 0.5, "bones": {"RightUpperArm": [[0, 0, 0, 0], [0.5, -90, 0, 0]]},
     "events": [{"time": 0.25, "function": "Hit", "argument": 3}]},
    {"name": "Walk", "length": 1, "loop": true, "bones": {"RightUpperArm": [[0, 40, 0, 0]]},
     "events": [{"time": 0, "function": "Step"}, {"time": 0.5, "function": "Step"}]},
    {"name": "Hurt", "length": 0.4, "bones": {"RightUpperArm": [[0, 0, 0, 30]]}},
    {"name": "Travel", "length": 1, "root": [[0, 0, 0, 0, 0], [1, 0, 0, 1, 0]]},
    {"name": "Wave", "length": 1, "loop": true, "bones": {"RightUpperArm": [[0, 0, 0, 90]]},
     "events": [{"time": 0.1, "function": "Jump", "argument": "Hurt"}]}
  ],
  "controllers": [{
    "name": "Test",
    "parameters": [
      {"name": "Push", "type": "Trigger"}, {"name": "Speed", "type": "Float"},
      {"name": "Guarding", "type": "Bool"}, {"name": "Mode", "type": "Int", "default": 2}],
    "layers": [
      {"name": "Base", "defaultState": "Idle",
       "states": [
         {"name": "Idle", "clip": "Idle"},
         {"name": "Punch", "clip": "Punch", "tag": "Attack"},
         {"name": "Walk", "clip": "Walk"},
         {"name": "Guard", "clip": "Idle", "tag": "Guard"},
         {"name": "Hurt", "clip": "Hurt", "behaviours": ["StateMotionOff"]},
         {"name": "Stunned", "clip": "Hurt", "behaviours": ["StateMotionOff"]},
         {"name": "Travel", "clip": "Travel"},
         {"name": "Wave", "clip": "Wave"}],
       "transitions": [
         {"from": "any", "to": "Punch", "conditions": [{"parameter": "Push", "mode": "If"}], "duration": 0},
         {"from": "Punch", "to": "Idle", "exitTime": 1, "duration": 0},
         {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}],
          "duration": 0},
         {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}],
          "duration": 0.2},
         {"from": "Idle", "to": "Guard", "conditions": [{"parameter": "Guarding", "mode": "If"}], "duration": 0},
         {"from": "Guard", "to": "Idle", "conditions": [{"parameter": "Guarding", "mode": "IfNot"}], "duration": 0}]},
      {"name": "Upper", "weight": 1,
       "states": [{"name": "Empty", "clip": "Nothing"}, {"name": "Salute", "clip": "Hurt", "tag": "Attack"}]}
    ]}]})";

class AnimatorTest : public AnimTestWorld {
protected:
    void SetUp() override { build(kController); }
};

// ---- transitions, triggers, tags

TEST_F(AnimatorTest, TriggerStartsTaggedStateAndIsUsedUp)
{
    frames(1);
    EXPECT_FALSE(animator->IsTag(0, "Attack"));
    animator->SetTrigger("Push");
    frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Punch");
    EXPECT_EQ(animator->GetCurrentStateTag(0), "Attack");
    seconds(0.6f);  // the punch ends by its exit time and nothing fires it again
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    // A trigger that was still set would have started another punch when the first one ended, so
    // the state must still be Idle after a second wait.
    seconds(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTakesItOrItIsReset)
{
    animator->SetTrigger("Push");
    frames(1);
    animator->SetTrigger("Push");  // no transition from Punch tests it: it stays set
    // The first punch ends at 0.5 s and the trigger left set starts the next, which is about 0.1 s
    // old when the name is read.
    seconds(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Punch") << "the pending trigger starts a second punch";
    animator->SetTrigger("Push");
    // Takes back the trigger before any step sees it. The second punch then runs out during the
    // next 0.6 s and no third one follows.
    animator->ResetTrigger("Push");
    seconds(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeHoldsTheStateForItsClipLength)
{
    animator->SetTrigger("Push");
    frames(1);
    seconds(0.4f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Punch");
    // Time is counted in clip lengths: 0.02 s plus 0.4 s is 0.42 s, and 0.42 / 0.5 gives 0.84. One
    // step is worth 0.04, so the tolerance allows for being one step off.
    EXPECT_NEAR(animator->normalizedTime(), 0.84f, 0.05f);
    seconds(0.2f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, FloatAndBoolConditionsMoveBothWays)
{
    animator->SetFloat("Speed", 0.5f);
    frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    animator->SetFloat("Speed", 0.0f);
    frames(1);
    // The name is already that of the state being entered, although the 0.2 s fade has only begun;
    // IsInTransition tells the two situations apart.
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator->IsInTransition());
    animator->SetBool("Guarding", true);
    seconds(0.3f);  // the fade to Idle ends first, then the guard starts
    EXPECT_TRUE(animator->IsTag(0, "Guard"));
    animator->SetBool("Guarding", false);
    frames(1);
    EXPECT_FALSE(animator->IsTag(0, "Guard"));
}

TEST_F(AnimatorTest, TagsAreReadPerLayer)
{
    animator->Play("Salute", 1);
    EXPECT_TRUE(animator->IsTag(1, "Attack"));
    EXPECT_FALSE(animator->IsTag(0, "Attack"));
    // There are only layers 0 and 1. An index beyond them answers with an empty tag and does not
    // fail.
    EXPECT_EQ(animator->GetCurrentStateTag(5), "");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndIgnoresUnknownStates)
{
    // No frame runs in this test, so the names read below are those that Play itself has set.
    animator->Play("Hurt");
    EXPECT_EQ(animator->GetCurrentStateName(), "Hurt");
    EXPECT_FALSE(animator->IsInTransition());
    animator->Play("NoSuchState");
    // The state may be written with its layer's name and a dot in front.
    animator->Play("Base.Guard");
    EXPECT_EQ(animator->GetCurrentStateName(), "Guard");
}

TEST_F(AnimatorTest, ParametersKeepTheirKindAndUnknownNamesAreIgnored)
{
    EXPECT_EQ(animator->GetInteger("Mode"), 2);
    animator->SetInteger("Mode", 7);
    // Rounded to the nearest whole number: 2.6 becomes 3, where cutting off the fraction would
    // give 2.
    animator->SetFloat("Mode", 2.6f);  // ints and floats convert; kept whole
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    // If the bool were converted, Speed would read 1 below; the 0 shows that the call changed
    // nothing.
    animator->SetBool("Speed", true);  // wrong kind: ignored
    animator->SetFloat("Missing", 1.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

// ---- poses

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoPosesOverItsDuration)
{
    animator->SetFloat("Speed", 0.5f);
    // The change from Idle to Walk has duration 0, so a single frame brings the arm to the full 40
    // degrees.
    frames(1);
    const Quat walk = armRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(walk)), 40.0f, 0.5f);
    animator->SetFloat("Speed", 0.0f);
    // Halfway through the fade the 40 degrees of Walk and the 0 of Idle give 20. One step moves
    // the arm by 4 degrees, so the tolerance of 2.5 notices a fade that runs a step early or late.
    frames(5);  // 0.1 s of the 0.2 s fade back to Idle
    EXPECT_NEAR(glm::degrees(glm::angle(armRotation())), 20.0f, 2.5f);
    frames(10);
    EXPECT_NEAR(glm::degrees(glm::angle(armRotation())), 0.0f, 0.5f);
}

TEST_F(AnimatorTest, ClipRotationsAreSampledBetweenKeys)
{
    animator->Play("Punch");
    frames(1);  // the Punch arm goes from 0 to -90 degrees over 0.5 s
    seconds(0.24f);
    // The clip stands at about 0.26 s, which is 46.8 degrees, against the 45 expected for 0.25 s.
    // glm::angle gives the size of the turn without its direction, so the key's -90 is compared as
    // 90.
    EXPECT_NEAR(glm::degrees(glm::angle(armRotation())), 90.0f * 0.25f / 0.5f, 4.0f);
}

// The animator keeps the rig it found on its own object; one left below it
// must take over the moment that rig goes.
TEST_F(AnimatorTest, PosesTheRigOnItsObjectAndTheOneBelowOnceThatGoes)
{
    SceneObject& model = scene.createObject("Model", body);
    model.setActive(false);
    auto& below = model.addComponent<HumanoidRig>();
    below.rig = {"TestRig", library.rig("TestRig")};
    below.showBody = false;
    model.setActive(true);
    const auto belowArm = [&below] {
        return glm::degrees(glm::angle(below.bone(HumanBodyBones::RightUpperArm)->localRotation()));
    };

    animator->Play("Hurt");
    frames(2);
    EXPECT_NEAR(glm::degrees(glm::angle(armRotation())), 30.0f, 0.5f);
    // The lower rig keeps its rest pose as long as the animator's own object has a rig.
    EXPECT_NEAR(belowArm(), 0.0f, 0.01f);

    scene.removeComponent(*body->getComponent<HumanoidRig>());
    // Hurt has a single key, so the arm is at 30 degrees whatever the clip's time; the frames are
    // only there to let the animator find the other rig and pose it.
    frames(2);
    EXPECT_NEAR(belowArm(), 30.0f, 0.5f);
}

// ---- clip events

TEST_F(AnimatorTest, ClipEventCallsTheOperationOnceWithItsArgument)
{
    animator->Play("Punch");
    // Long enough to pass the event at 0.25 s and short of the clip's end at 0.5 s.
    seconds(0.45f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Hit 3"}));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryCycleIncludingTheStart)
{
    // Keeps the animator in Walk. With Speed at its initial 0 the "Less than 0.1" transition would
    // lead to Idle straight away.
    animator->SetFloat("Speed", 1.0f);
    animator->Play("Walk");
    // The extra 0.1 s keeps the event at 2 s clear of rounding in the summed steps; the next would
    // come at 2.5 s.
    seconds(2.1f);
    EXPECT_EQ(recorder->calls.size(), 5u);  // 0, 0.5, 1, 1.5, 2
}

TEST_F(AnimatorTest, EventMayPlayAnotherStateDuringTheStep)
{
    animator->Play("Wave");
    // The event at 0.1 s calls Play from inside the animator's own step. Hurt lasts 0.4 s, so it
    // is still running here, and the single recorded call shows that Wave did not go on firing.
    seconds(0.2f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Jump Hurt"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "Hurt");
}

TEST_F(AnimatorTest, SwitchedOffAnimatorStandsStill)
{
    animator->Play("Punch");
    animator->setEnabled(false);
    seconds(1.0f);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(animator->GetCurrentStateName(), "Punch");
    animator->setEnabled(true);
    // The punch goes on from where it stood: had its time run on while switched off, it would have
    // ended long ago.
    seconds(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    // Switching off and on again must leave the animator registered once, not twice.
    EXPECT_EQ(scene.service<AnimationService>()->animatorCount(), 1u);
}

// ---- root motion

TEST_F(AnimatorTest, RootTravelMovesTheObjectOnlyWhileRootMotionIsOn)
{
    body->transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    animator->Play("Travel");
    seconds(0.5f);
    EXPECT_NEAR(body->transform().position().x, 0.5f, 0.03f) << "forward of a body turned 90 degrees is +x";
    animator->applyRootMotion = false;
    // Travel is now at 0.8 s of its 1 s, so the clip is still moving. The object stays where it
    // is, yet deltaPosition goes on reporting the step's travel.
    seconds(0.3f);
    EXPECT_NEAR(body->transform().position().x, 0.5f, 0.03f);
    EXPECT_GT(animator->deltaPosition().x, 0.0f);
}

TEST_F(AnimatorTest, StateMotionOffHoldsRootMotionOffUntilItsStateIsLeft)
{
    animator->Play("Hurt");
    EXPECT_FALSE(animator->applyRootMotion);
    // Hurt is left only when the 0.1 s fade ends, while Stunned already holds root motion off. An
    // exit that simply switched it back on would undo Stunned's hold, which the check after 0.2 s
    // would show.
    animator->CrossFade("Stunned", 0.1f);  // its exit comes after Stunned's entry
    seconds(0.2f);
    EXPECT_FALSE(animator->applyRootMotion);
    animator->Play("Idle");
    EXPECT_TRUE(animator->applyRootMotion);
}

// ---- conditions, one transition each

struct ConditionCase {
    const char* type;
    const char* mode;
    float threshold;
    // One float serves all three kinds: for a Bool anything but 0 is true, for an Int it is cast.
    float value;
    bool taken;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from AnimTestWorld.
class AnimConditionTest : public AnimTestWorld, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimConditionTest, TransitionFollowsTheCondition)
{
    const ConditionCase c = GetParam();
    // The text is cut open where the type, mode and threshold go in. No default state is named, so
    // the layer starts in A, the first one listed.
    const std::string json = std::string(R"({"clips": [{"name": "C", "length": 1, "loop": true}],
      "controllers": [{"name": "Test", "parameters": [{"name": "P", "type": ")") + c.type + R"("}],
      "layers": [{"states": [{"name": "A", "clip": "C"}, {"name": "B", "clip": "C"}],
        "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [
          {"parameter": "P", "mode": ")" + c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}]}]}";
    build(json);
    if (std::string(c.type) == "Bool")
        animator->SetBool("P", c.value != 0.0f);
    else if (std::string(c.type) == "Int")
        animator->SetInteger("P", static_cast<int>(c.value));
    else
        animator->SetFloat("P", c.value);
    frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), c.taken ? "B" : "A");
}

// The row with 0.5 against a threshold of 0.5 fixes Greater as strict: an equal value does not
// take the transition.
INSTANTIATE_TEST_SUITE_P(AnimModes, AnimConditionTest,
                         ::testing::Values(ConditionCase{"Bool", "If", 0, 1, true}, ConditionCase{"Bool", "If", 0, 0, false},
                                           ConditionCase{"Bool", "IfNot", 0, 0, true},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.5f, false},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.6f, true},
                                           ConditionCase{"Float", "Less", 0.5f, 0.4f, true},
                                           ConditionCase{"Int", "Equals", 3, 3, true},
                                           ConditionCase{"Int", "Equals", 3, 4, false},
                                           ConditionCase{"Int", "NotEqual", 3, 4, true},
                                           ConditionCase{"Int", "NotEqual", 3, 3, false}));

// ---- exit time on a loop

TEST_F(AnimTestWorld, LoopingStateTakesAnExitTimeAsItPassesIt)
{
    build(R"({"clips": [{"name": "C", "length": 1, "loop": true}],
      "controllers": [{"name": "Test", "parameters": [{"name": "Go", "type": "Bool"}],
      "layers": [{"states": [{"name": "A", "clip": "C"}, {"name": "B", "clip": "C"}],
        "transitions": [{"from": "A", "to": "B", "duration": 0, "exitTime": 0.5,
                         "conditions": [{"parameter": "Go", "mode": "If"}]}]}]}]})");
    seconds(0.7f);
    animator->SetBool("Go", true);  // past 0.5 of this cycle: waits for the next one
    // The total is 1.3 s, or 0.3 into the second cycle, so the exit time has not come round again.
    // The next 0.3 s pass 1.5 s, and the transition is taken there.
    seconds(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(), "A");
    seconds(0.3f);
    EXPECT_EQ(animator->GetCurrentStateName(), "B");
}

} // namespace
} // namespace torvel::testing_anim
