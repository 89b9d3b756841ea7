/*
 * Ticks tree instances by hand and pins what each kind of node answers and which leaves it calls.
 * Small builders put the JSON of a tree together, and a scripted TreeRecorder on the owner decides
 * how the leaves end. The table cases compare one letter per tick and the full call log, so a node
 * that gives the right status by calling the wrong children still fails. The leaf tests then look
 * at single calls: arguments, stored results, and which component is reached.
 */
#include "platform/ai/TreeInstance.h"

#include "platform/ai/TreeRecorder.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using nlohmann::json;
using Script = std::map<std::string, std::vector<int>>;
// Scripts hold plain numbers that the recorder returns as a status, so these three must match the
// values of TaskStatus.
constexpr int R = 0;  // Running
constexpr int S = 1;  // Success
constexpr int F = 2;  // Failure
using test::kFrame;

json node(const char* kind, json value)
{
    json n = json::object();
    n[kind] = std::move(value);
    return n;
}
json act(const char* step) { return json{{"call", "Act"}, {"args", json::array({step})}}; }
json check(const char* step) { return json{{"if", "Check"}, {"args", json::array({step})}}; }
json seq(std::vector<json> children) { return node("sequence", json(children)); }
json sel(std::vector<json> children) { return node("selector", json(children)); }
// Takes the composite by value, so the flag goes on a copy and the caller's tree stays as it was.
json reactive(json composite)
{
    composite["reactive"] = true;
    return composite;
}
// Both policies are written into the node, so a case that names none runs with the defaults given
// here.
json par(std::vector<json> children, const char* success = "all", const char* failure = "one")
{
    json n = node("parallel", json(children));
    n["success"] = success;
    n["failure"] = failure;
    return n;
}
json inverter(json child) { return node("inverter", std::move(child)); }
// A count of 0 leaves the field out, which means repeat forever; the parser refuses a written
// count of 0.
json repeat(json child, int count = 0)
{
    json n = node("repeat", std::move(child));
    if (count > 0)
        n["count"] = count;
    return n;
}
json wait(float seconds) { return node("wait", seconds); }

struct TreeCase {
    const char* name;
    json root;
    // Results per step name, one for each call. A step without an entry succeeds, and the last
    // result is repeated once the list is used up.
    Script script;
    // Its length also sets how many ticks the case runs.
    std::string statuses;  // expected per tick: R, S or F
    std::string log;       // what the leaves were called with, in order
};

char letter(TaskStatus s) { return s == TaskStatus::Running ? 'R' : s == TaskStatus::Success ? 'S' : 'F'; }

class TreeSemantics : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeSemantics, TicksAsExpected)
{
    const TreeCase& c = GetParam();
    Scene scene;
    SceneObject& owner = scene.createObject("Person");
    auto& recorder = owner.addComponent<test::TreeRecorder>();
    recorder.script = c.script;
    // One instance lives through all the ticks, as it has to remember which child was running and
    // how far a repeat or a wait has got.
    TreeInstance run(BehaviourTree::parse(json{{"root", c.root}}, "case.json"), owner);

    std::string statuses;
    for (std::size_t i = 0; i < c.statuses.size(); ++i)
        statuses += letter(run.tick(kFrame));
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(recorder.joinedLog(), c.log);
}

// In SequenceResumesTheRunningChild, tick 1 calls a, then b, which runs; tick 2 goes straight to
// b, then c, giving "a b b c". The reactive form starts from its first child each tick: when ok
// fails on tick 2, b is dropped uncalled, and tick 3 asks again. A parallel does not call a
// finished child again, hence "a b a". With both policies at all, one failure and one success meet
// neither, and the node fails. A repeat runs its child once per tick, so three successes read RRS.
const TreeCase kTreeCases[] = {
    {"SequenceRunsAllInOrder", seq({act("a"), act("b"), act("c")}), {}, "S", "a b c"},
    {"SequenceStopsAtFailure", seq({act("a"), act("b"), act("c")}), {{"b", {F}}}, "F", "a b"},
    {"SequenceResumesTheRunningChild", seq({act("a"), act("b"), act("c")}), {{"b", {R, S}}}, "RS", "a b b c"},
    {"SequenceStartsOverAfterFinishing", seq({act("a"), act("b")}), {{"b", {F, S}}}, "FS", "a b a b"},
    {"ReactiveSequenceRechecksItsCondition", reactive(seq({check("ok"), act("b")})), {{"b", {R}}}, "RRR",
     "?ok b ?ok b ?ok b"},
    {"ReactiveSequenceDropsTheRunningChild", reactive(seq({check("ok"), act("b")})), {{"ok", {S, F, S}}, {"b", {R}}},
     "RFR", "?ok b ?ok ?ok b"},
    {"SelectorTakesTheFirstSuccess", sel({act("a"), act("b"), act("c")}), {{"a", {F}}}, "S", "a b"},
    {"SelectorFailsWhenAllFail", sel({act("a"), act("b")}), {{"a", {F}}, {"b", {F}}}, "F", "a b"},
    {"SelectorResumesTheRunningChild", sel({act("a"), act("b")}), {{"a", {F}}, {"b", {R, S}}}, "RS", "a b b"},
    {"ReactiveSelectorPrefersAnEarlierChildThatNowSucceeds", reactive(sel({check("alarm"), act("stroll")})),
     {{"alarm", {F, S}}, {"stroll", {R}}}, "RS", "?alarm stroll ?alarm"},
    {"ParallelWaitsForAllByDefault", par({act("a"), act("b")}), {{"a", {R, S}}}, "RS", "a b a"},
    {"ParallelFailsOnOneFailure", par({act("a"), act("b")}), {{"a", {R}}, {"b", {F}}}, "F", "a b"},
    {"ParallelSucceedsOnOneWhenAsked", par({act("a"), act("b")}, "one"), {{"a", {R}}}, "S", "a b"},
    {"ParallelFailureAllNeedsEveryChildToFail", par({act("a"), act("b")}, "all", "all"),
     {{"a", {F}}, {"b", {R, F}}}, "RF", "a b b"},
    {"ParallelWithMixedEndsAndNoPolicyMetFails", par({act("a"), act("b")}, "all", "all"), {{"a", {F}}}, "F", "a b"},
    {"InverterSwapsSuccessAndFailure", seq({inverter(act("a")), inverter(act("b"))}), {{"a", {F}}}, "F", "a b"},
    {"InverterKeepsRunning", inverter(act("a")), {{"a", {R, S}}}, "RF", "a a"},
    {"RepeatCountsSuccessesOnePerTick", repeat(act("a"), 3), {}, "RRS", "a a a"},
    {"RepeatEndsOnFailure", repeat(act("a"), 5), {{"a", {S, F}}}, "RF", "a a"},
    {"RepeatForeverNeverEnds", repeat(act("a")), {}, "RRRR", "a a a a"},
    {"RepeatWaitsForARunningChild", repeat(act("a"), 2), {{"a", {R, S}}}, "RRS", "a a a"},
    {"WaitCountsGameTime", seq({wait(0.04f), act("a")}), {}, "RRS", "a"},
    {"WaitOfZeroIsInstant", seq({wait(0.0f), act("a")}), {}, "S", "a"},
    {"ConditionIsAFlag", sel({check("x"), act("fallback")}), {{"x", {F}}}, "S", "?x fallback"},
};

INSTANTIATE_TEST_SUITE_P(Nodes, TreeSemantics, ::testing::ValuesIn(kTreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TreeLeafTest : public ::testing::Test {
protected:
    // A new instance for each call, so nothing stored on the blackboard carries over from an
    // earlier one.
    TaskStatus runOnce(const json& root)
    {
        TreeInstance run(BehaviourTree::parse(json{{"root", root}}, "leaf.json"), m_owner);
        return run.tick(kFrame);
    }

    Scene m_scene;
    // The owner and its recorder are made by initialisers that use the members above them, so the
    // order of these three declarations matters.
    SceneObject& m_owner = m_scene.createObject("Person");
    test::TreeRecorder& m_recorder = m_owner.addComponent<test::TreeRecorder>();
};

TEST_F(TreeLeafTest, StoredResultsFeedLaterCalls)
{
    // Give's result 7 goes into n, and Take reads it from there in the same tick.
    const json root = seq({json{{"call", "Give"}, {"store", "n"}},
                           json{{"call", "Take"}, {"args", json::array({json{{"var", "n"}}})}}});
    EXPECT_EQ(runOnce(root), TaskStatus::Success);
    EXPECT_EQ(m_recorder.joinedLog(), "take 7");
}

TEST_F(TreeLeafTest, VoidOperationSucceeds)
{
    // An operation that returns nothing has no status to pass on, so a completed call counts as
    // success.
    EXPECT_EQ(runOnce(json{{"call", "Ping"}}), TaskStatus::Success);
    EXPECT_EQ(m_recorder.joinedLog(), "ping");
}

TEST_F(TreeLeafTest, MissingOperationOrUnfitArgumentsFail)
{
    EXPECT_EQ(runOnce(json{{"call", "NoSuchOperation"}}), TaskStatus::Failure);
    // Act takes a string. The number is not converted: the node fails, and the empty log shows
    // that Act was not entered.
    EXPECT_EQ(runOnce(json{{"call", "Act"}, {"args", json::array({12})}}), TaskStatus::Failure);
    EXPECT_TRUE(m_recorder.log.empty());
}

TEST_F(TreeLeafTest, CallsReachComponentsOnChildrenAndSkipDisabledOnes)
{
    SceneObject& body = m_scene.createObject("Body", &m_owner);
    auto& onBody = body.addComponent<test::TreeRecorder>();
    // Owner and child both offer Act; with the owner's recorder disabled the call has to go on to
    // the child's.
    m_recorder.setEnabled(false);
    EXPECT_EQ(runOnce(act("hello")), TaskStatus::Success);
    EXPECT_TRUE(m_recorder.log.empty());
    EXPECT_EQ(onBody.joinedLog(), "hello");
}

TEST_F(TreeLeafTest, PositionOfPassesAStoredObjectsPlace)
{
    SceneObject& target = m_scene.createObject("Target");
    target.transform().setPosition(Vec3(1, 2, 3));
    const json go = json{{"call", "Go"}, {"args", json::array({json{{"positionOf", "spot"}}})}};
    // Kept in hand instead of using runOnce, because the blackboard is filled between two ticks of
    // the same instance. The log ends with a single entry, so the failed first tick never reached
    // Go.
    TreeInstance run(BehaviourTree::parse(json{{"root", go}}, "leaf.json"), m_owner);
    EXPECT_EQ(run.tick(kFrame), TaskStatus::Failure) << "nothing stored yet";
    run.blackboard()["spot"] = Value(target.ref());
    EXPECT_EQ(run.tick(kFrame), TaskStatus::Success);
    EXPECT_EQ(m_recorder.joinedLog(), "go 1,2,3");
}

} // namespace
} // namespace torvel
