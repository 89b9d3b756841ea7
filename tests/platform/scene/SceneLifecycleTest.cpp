// The order of hooks over frames, as one recorder log shared by several
// components, and what hiding and showing objects does to that order.
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace torvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneLifecycle : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(SceneLifecycle, HooksFollowTheFrameOrderInAttachOrder)
{
    SceneObject& a = world.scene.createObject("A");
    SceneObject& b = world.scene.createObject("B");
    world.recorder(a, "a");
    world.recorder(b, "b");
    EXPECT_THAT(*world.log, ElementsAre("a.created", "a.enabled", "b.created", "b.enabled"));
    world.clearLog();

    // The first frame's physics runs before anything has started, so physicsTick
    // first appears in the second frame.
    world.frames(2);
    a.setActive(false);
    EXPECT_THAT(*world.log,
                ElementsAre("a.started", "b.started", "a.tick", "b.tick", "a.lateTick", "b.lateTick", "a.drawGui",
                            "b.drawGui", "a.physicsTick", "b.physicsTick", "a.tick", "b.tick", "a.lateTick",
                            "b.lateTick", "a.drawGui", "b.drawGui", "a.disabled"));
}

// One frame with every stage busy: a component started earlier, one that starts
// now, one queued for removal, a routine, a due delayed call and a service that
// hears every stage. Two stages swapped in the frame show up here.
TEST_F(SceneLifecycle, OneFrameRunsEveryStageInFrameOrder)
{
    world.recordingService("svc");
    TestRecorder& a = world.recorder(world.scene.createObject("A"), "a");
    SceneObject& c = world.scene.createObject("C");
    world.recorder(c, "c");
    world.frame();
    a.startLoggingRoutine();
    world.recorder(world.scene.createObject("B"), "b");
    world.delayedCall("delayed");
    world.scene.remove(c);
    world.clearLog();

    world.frame();
    EXPECT_THAT(*world.log,
                ElementsAre("svc.input",                                    // 1 input
                            "a.physicsTick", "c.physicsTick", "svc.physicsStep",  // 2 physics
                            "b.started", "a.tick", "c.tick", "b.tick",     // 3 started and tick
                            "a.routine", "delayed",                        // 4 routines, delayed calls
                            "svc.animate",                                 // 5 animation
                            "a.lateTick", "c.lateTick", "b.lateTick",      // 6 lateTick
                            "c.disabled",                                  // 7 removals,
                            "svc.render", "svc.beginGui", "a.drawGui", "b.drawGui", "svc.endGui"));  // render, GUI
}

TEST_F(SceneLifecycle, StartedRunsOnceAcrossHidingAndDisabling)
{
    SceneObject& a = world.scene.createObject("A");
    TestRecorder& rec = world.recorder(a, "a");
    world.frame();
    a.setActive(false);
    world.frame();
    a.setActive(true);
    rec.setEnabled(false);
    rec.setEnabled(true);
    world.frames(3);

    EXPECT_EQ(rec.count("created"), 1);
    EXPECT_EQ(rec.count("started"), 1);
    EXPECT_EQ(rec.count("enabled"), 3);
    EXPECT_EQ(rec.count("disabled"), 2);
    EXPECT_EQ(rec.count("tick"), 4);  // none in the hidden frame
}

TEST_F(SceneLifecycle, HiddenBeforeItStartedItStartsWhenShownAgain)
{
    SceneObject& a = world.scene.createObject("A");
    TestRecorder& rec = world.recorder(a, "a");
    a.setActive(false);  // enabled and disabled again before any frame
    world.frames(3);
    EXPECT_EQ(rec.count("started"), 0);
    a.setActive(true);
    world.frames(2);
    EXPECT_EQ(rec.count("started"), 1);
    EXPECT_EQ(rec.count("tick"), 2);
}

// Components that leave every frame hook empty are passed by after their first
// frame; those between listeners, or added later, change nobody's order.
TEST_F(SceneLifecycle, ComponentsThatHearNoFrameHookLeaveTheOrderAlone)
{
    struct Silent final : Component {};
    SceneObject& a = world.scene.createObject("A");
    SceneObject& b = world.scene.createObject("B");
    world.recorder(a, "a");
    b.addComponent<Silent>();
    world.recorder(b, "b");
    world.frames(2);
    a.addComponent<Silent>();
    world.clearLog();
    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.physicsTick", "b.physicsTick", "a.tick", "b.tick", "a.lateTick",
                                        "b.lateTick", "a.drawGui", "b.drawGui"));
}

TEST_F(SceneLifecycle, ComponentAddedDuringTickStartsOnTheNextFrame)
{
    SceneObject& a = world.scene.createObject("A");
    TestRecorder& host = world.recorder(a, "a");
    world.frame();
    host.onTick = [this](TestRecorder& self) {
        world.recorder(self.object(), "late");
        self.onTick = nullptr;
    };
    world.clearLog();

    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.physicsTick", "a.tick", "late.created", "late.enabled", "a.lateTick",
                                        "a.drawGui"));
    world.clearLog();

    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.physicsTick", "late.started", "a.tick", "late.tick", "a.lateTick",
                                        "late.lateTick", "a.drawGui", "late.drawGui"));
}

// Removals applied from inside a pass: the removed component is freed at
// once, so the pass must neither read it nor lose its place and skip the
// component after it.
TEST_F(SceneLifecycle, RemovalsAppliedDuringTickSkipOnlyTheRemoved)
{
    SceneObject& a = world.scene.createObject("A");
    SceneObject& b = world.scene.createObject("B");
    SceneObject& c = world.scene.createObject("C");
    TestRecorder& host = world.recorder(a, "a");
    world.recorder(b, "b");
    world.recorder(c, "c");
    world.frame();
    host.onTick = [this, &b](TestRecorder& self) {
        world.scene.remove(b);
        world.scene.applyRemovals();
        self.onTick = nullptr;
    };
    world.clearLog();

    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.physicsTick", "b.physicsTick", "c.physicsTick", "a.tick", "b.disabled",
                                        "c.tick", "a.lateTick", "c.lateTick", "a.drawGui", "c.drawGui"));
}

// The scene reuses its bookkeeping once many components have come and
// gone; the survivors keep their order, and a hidden one its hooks.
TEST_F(SceneLifecycle, ManyComponentsComingAndGoingLeaveTheOrderAlone)
{
    struct Churn final : Component {
        void tick() override {}
    };
    SceneObject& a = world.scene.createObject("A");
    SceneObject& hidden = world.scene.createObject("Hidden");
    world.recorder(a, "a");
    world.recorder(hidden, "h");
    hidden.setActive(false);
    world.frame();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2500; ++i)
            world.scene.createObject("Churn").addComponent<Churn>();
        world.frame();
        for (SceneObject* root : world.scene.roots())
            if (root->name() == "Churn")
                world.scene.remove(*root);
        world.frame();
    }
    SceneObject& b = world.scene.createObject("B");
    world.recorder(b, "b");
    hidden.setActive(true);
    world.frame();
    world.clearLog();

    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.physicsTick", "h.physicsTick", "b.physicsTick", "a.tick", "h.tick",
                                        "b.tick", "a.lateTick", "h.lateTick", "b.lateTick", "a.drawGui", "h.drawGui",
                                        "b.drawGui"));
}

TEST_F(SceneLifecycle, ComponentAddedInsideStartedStartsInTheSamePass)
{
    SceneObject& a = world.scene.createObject("A");
    world.recorder(a, "a").onStarted = [this](TestRecorder& self) { world.recorder(self.object(), "inner"); };
    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.created", "a.enabled", "a.started", "inner.created", "inner.enabled",
                                        "inner.started", "a.tick", "inner.tick", "a.lateTick", "inner.lateTick",
                                        "a.drawGui", "inner.drawGui"));
}

TEST_F(SceneLifecycle, ObjectCreatedHiddenIsCreatedWhenFirstShown)
{
    SceneObject& a = world.scene.createObject("A");
    a.setActive(false);
    TestRecorder& rec = world.recorder(a, "a");
    world.frames(2);
    EXPECT_THAT(*world.log, IsEmpty());

    a.setActive(true);
    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.created", "a.enabled", "a.started", "a.tick", "a.lateTick", "a.drawGui"));
    EXPECT_EQ(rec.count("created"), 1);
}

struct FixedStepCase {
    float frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
};

class SceneFixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

// The fixed step follows game time whatever the frame length: several steps in
// a long frame, none in some short ones, at most 8 in one frame.
TEST_P(SceneFixedSteps, StepsFollowGameTime)
{
    const FixedStepCase& c = GetParam();
    TestWorld world;
    TestRecorder& rec = world.recorder(world.scene.createObject("A"), "a");
    world.frame(0.0f);  // starts the recorder without moving time
    world.scene.clock().setTimeScale(c.timeScale);
    world.frames(c.frames, c.frameSeconds);
    EXPECT_EQ(rec.count("physicsTick"), c.expectedSteps);
    EXPECT_EQ(rec.count("tick"), c.frames + 1);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, SceneFixedSteps,
                         ::testing::Values(FixedStepCase{0.02f, 50, 1.0f, 50},  // one step a frame, no drift
                                           FixedStepCase{0.01f, 10, 1.0f, 5},   // every other frame
                                           FixedStepCase{0.05f, 4, 1.0f, 10},   // two or three a frame
                                           FixedStepCase{0.033f, 30, 1.0f, 49},
                                           FixedStepCase{1.0f / 60.0f, 60, 1.0f, 50},
                                           FixedStepCase{1.0f, 2, 1.0f, 16},     // capped, lag dropped
                                           FixedStepCase{0.02f, 10, 0.5f, 5},    // slowed game time
                                           FixedStepCase{0.02f, 10, 0.0f, 0}));  // paused

class SceneHiding : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(SceneHiding, HiddenObjectGetsNoHooksUntilShown)
{
    SceneObject& a = world.scene.createObject("A");
    TestRecorder& rec = world.recorder(a, "a");
    world.frame();
    world.clearLog();

    a.setActive(false);
    EXPECT_THAT(*world.log, ElementsAre("a.disabled"));  // at once, not at the end of the frame
    EXPECT_FALSE(rec.isActiveAndEnabled());
    world.frames(3);
    EXPECT_THAT(*world.log, ElementsAre("a.disabled"));

    a.setActive(true);
    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("a.disabled", "a.enabled", "a.physicsTick", "a.tick", "a.lateTick",
                                        "a.drawGui"));
}

TEST_F(SceneHiding, DisabledComponentStopsOnlyItsOwnHooks)
{
    SceneObject& a = world.scene.createObject("A");
    TestRecorder& off = world.recorder(a, "off");
    world.recorder(a, "on");
    world.frame();
    world.clearLog();
    off.setEnabled(false);
    world.frame();
    EXPECT_THAT(*world.log, ElementsAre("off.disabled", "on.physicsTick", "on.tick", "on.lateTick", "on.drawGui"));
    EXPECT_TRUE(a.activeInHierarchy());
}

TEST_F(SceneHiding, HiddenParentHidesChildrenAndKeepsTheirOwnFlags)
{
    SceneObject& parent = world.scene.createObject("Parent");
    SceneObject& shown = world.scene.createObject("Shown", &parent);
    SceneObject& ownHidden = world.scene.createObject("OwnHidden", &parent);
    SceneObject& grandchild = world.scene.createObject("Grandchild", &shown);
    ownHidden.setActive(false);
    world.recorder(shown, "shown");
    world.recorder(grandchild, "grand");
    world.recorder(ownHidden, "own");
    world.frame();
    world.clearLog();

    parent.setActive(false);
    EXPECT_THAT(*world.log, ElementsAre("shown.disabled", "grand.disabled"));
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(shown.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    world.frame();
    world.clearLog();

    parent.setActive(true);
    world.frame();
    EXPECT_EQ(world.log->front(), "shown.enabled");
    EXPECT_EQ((*world.log)[1], "grand.enabled");
    EXPECT_FALSE(ownHidden.activeInHierarchy());
    EXPECT_EQ(std::count(world.log->begin(), world.log->end(), "own.created"), 0);
}

TEST_F(SceneHiding, ReparentingUnderAHiddenObjectHidesTheChild)
{
    SceneObject& hidden = world.scene.createObject("Hidden");
    hidden.setActive(false);
    SceneObject& mover = world.scene.createObject("Mover");
    world.recorder(mover, "m");
    world.frame();
    world.clearLog();

    mover.transform().setParent(&hidden);
    EXPECT_THAT(*world.log, ElementsAre("m.disabled"));
    EXPECT_EQ(world.scene.roots().size(), 1u);
    mover.transform().setParent(nullptr);
    EXPECT_THAT(*world.log, ElementsAre("m.disabled", "m.enabled"));
    EXPECT_EQ(world.scene.roots().size(), 2u);
}

} // namespace
} // namespace torvel::test
