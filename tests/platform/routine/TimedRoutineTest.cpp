// Routines and delayed calls against both clocks: when waits end under time
// scales, stopping from outside and from inside, and what hiding does to them.
#include "platform/core/Log.h"
#include "platform/routine/DelayedCall.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using test::kFrame;

// Counts destructions, so a test sees that a stopped routine's frame is freed.
struct FrameGuard {
    // Shared, so the count can still be read after the host, its object or the whole scene is
    // gone.
    std::shared_ptr<int> destroyed;
    ~FrameGuard() { ++*destroyed; }
};

// Host whose routines each wait, stop or fail in one particular way and leave traces in the public
// fields for the tests to read. All but throws() hold a FrameGuard as a local, so the count goes
// up when a routine finishes and also when its suspended frame is destroyed.
class TestRoutineHost : public Component {
public:
    std::vector<std::string> log;
    // Used by stopsItself() to stop its own routine. The test must store the handle here before
    // the next frame resumes that routine.
    RoutineHandle self;
    int frames = 0;
    // Negative until waitOnce() gets past its wait, which framesUntilResumed() takes to mean still
    // waiting.
    long resumedAtFrame = -1;
    std::shared_ptr<int> destroyed = std::make_shared<int>(0);

    // Takes the wait by value, so it lives in the coroutine frame and outlasts the caller's
    // temporary.
    TimedRoutine waitOnce(WaitAwaiter wait)
    {
        FrameGuard guard{destroyed};
        log.push_back("begin");
        co_await wait;
        resumedAtFrame = scene().clock().frameCount();
        log.push_back("end");
    }

    // Counts before it waits, so the step run by startRoutine() already counts as 1. It has no end
    // of its own and goes on until something stops it.
    TimedRoutine everyFrame()
    {
        FrameGuard guard{destroyed};
        for (;;) {
            ++frames;
            co_await nextFrame();
        }
    }

    // The first wait gives the test time to store the handle. A stop from inside cannot free the
    // frame that is still executing, so the lines up to the next co_await run and the last one
    // does not.
    TimedRoutine stopsItself()
    {
        FrameGuard guard{destroyed};
        co_await nextFrame();
        log.push_back("stopping");
        self.stop();
        log.push_back("still in this step");
        co_await nextFrame();
        log.push_back("never");
    }

    // Follows the same rule as stopsItself(), except that the stop comes from hiding the host's
    // object.
    TimedRoutine hidesItsObject()
    {
        FrameGuard guard{destroyed};
        co_await nextFrame();
        object().setActive(false);
        log.push_back("hidden");
        co_await nextFrame();
        log.push_back("never");
    }

    TimedRoutine throws()
    {
        // Waits first, so the exception arises while the scene resumes the routine and not inside
        // startRoutine().
        co_await nextFrame();
        throw std::runtime_error("broken routine");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // The order of these three matters, since each is initialised from the one before it.
    Scene scene;
    SceneObject& object = scene.createObject("Host");
    TestRoutineHost& host = object.addComponent<TestRoutineHost>();

    // Frames until the routine's wait ended, counted from the frame it began in.
    long framesUntilResumed(long began, int limit)
    {
        for (int i = 0; i < limit && host.resumedAtFrame < 0; ++i)
            scene.runFrame(kFrame);
        return host.resumedAtFrame < 0 ? -1 : host.resumedAtFrame - began;
    }
};

struct WaitCase {
    const char* what;
    WaitAwaiter wait;
    float timeScale;
    long frames;  // -1: still waiting after 100 frames
};

// GoogleTest finds this through the namespace of WaitCase and prints the name of a failing case in
// place of its raw bytes.
void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.what; }

class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheFrameTheirClockReachesTheEnd)
{
    const WaitCase& c = GetParam();
    // Moves the frame count off zero, so a wait measured from the start of the scene would give a
    // wrong number.
    scene.runFrames(3, kFrame);
    scene.clock().setTimeScale(c.timeScale);
    host.startRoutine(host.waitOnce(c.wait));
    EXPECT_EQ(framesUntilResumed(scene.clock().frameCount(), 100), c.frames);
}

// A frame lasts 0.02 s, so 0.1 s takes 5 frames. At half speed a frame adds only 0.01 s of game
// time and the wait takes 10, while a paused game clock never gets there. Real waits take 5 frames
// at every scale, and a wait for the next frame takes 1 even when paused.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
                         ::testing::Values(WaitCase{"next frame", nextFrame(), 1.0f, 1},
                                           WaitCase{"next frame, paused", nextFrame(), 0.0f, 1},
                                           WaitCase{"game 0.1 s", waitSeconds(0.1f), 1.0f, 5},
                                           WaitCase{"game 0.1 s at half speed", waitSeconds(0.1f), 0.5f, 10},
                                           WaitCase{"game 0.1 s, paused", waitSeconds(0.1f), 0.0f, -1},
                                           WaitCase{"game 1 s", waitSeconds(1.0f), 1.0f, 50},
                                           WaitCase{"real 0.1 s", waitRealtime(0.1f), 1.0f, 5},
                                           WaitCase{"real 0.1 s at half speed", waitRealtime(0.1f), 0.5f, 5},
                                           WaitCase{"real 0.1 s, paused", waitRealtime(0.1f), 0.0f, 5}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names may not contain spaces, commas or dots, so "game 0.1 s"
                             // becomes "game01s". The shortened names must still differ from each
                             // other. The cast is needed because isalnum() is undefined for
                             // negative values.
                             std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return name;
                         });

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted)
{
    RoutineHandle handle = host.startRoutine(host.waitOnce(nextFrame()));
    // Starting runs the body up to its first co_await within the call, before any frame.
    EXPECT_THAT(host.log, ElementsAre("begin"));
    EXPECT_TRUE(handle.running());
    scene.runFrame(kFrame);
    EXPECT_THAT(host.log, ElementsAre("begin", "end"));
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(*host.destroyed, 1);
}

TEST_F(RoutineTest, PausedGameWaitGoesOnWhenTimeRunsAgain)
{
    scene.clock().setTimeScale(0.0f);
    const long began = scene.clock().frameCount();
    host.startRoutine(host.waitOnce(waitSeconds(0.1f)));
    scene.runFrames(50, kFrame);
    scene.clock().setTimeScale(1.0f);
    // The 50 paused frames add nothing to the wait, and the 5 after them complete it.
    EXPECT_EQ(framesUntilResumed(began, 100), 55);
}

TEST_F(RoutineTest, StoppedFromOutsideNeverResumesAndIsFreedAtOnce)
{
    RoutineHandle handle = host.startRoutine(host.waitOnce(waitSeconds(0.1f)));
    handle.stop();
    EXPECT_FALSE(handle.running());
    // The routine is suspended when it is stopped, so its frame can be destroyed within stop().
    EXPECT_EQ(*host.destroyed, 1);
    // Ten frames go well past the fifth, in which the wait would have ended.
    scene.runFrames(10, kFrame);
    EXPECT_THAT(host.log, ElementsAre("begin"));
    handle.stop();  // a second stop is harmless
}

TEST_F(RoutineTest, StoppedFromInsideEndsAtItsNextWait)
{
    host.self = host.startRoutine(host.stopsItself());
    scene.runFrames(5, kFrame);
    EXPECT_THAT(host.log, ElementsAre("stopping", "still in this step"));
    EXPECT_FALSE(host.self.running());
    EXPECT_EQ(*host.destroyed, 1);
    // An ended routine must also leave the scene's list and not just report that it has stopped.
    EXPECT_EQ(scene.routines().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatHidesItsObjectEndsAndIsNotRestarted)
{
    RoutineHandle handle = host.startRoutine(host.hidesItsObject());
    scene.runFrames(3, kFrame);
    EXPECT_FALSE(object.activeInHierarchy());
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(*host.destroyed, 1);

    object.setActive(true);
    scene.runFrames(3, kFrame);
    // A resumed routine would have added "never", and a restarted one a second "hidden".
    EXPECT_THAT(host.log, ElementsAre("hidden"));
}

TEST_F(RoutineTest, HidingEndsRoutinesAndShowingDoesNotRestartThem)
{
    RoutineHandle handle = host.startRoutine(host.everyFrame());
    scene.runFrames(3, kFrame);
    EXPECT_EQ(host.frames, 4);  // the first step ran when it started

    object.setActive(false);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(*host.destroyed, 1);
    object.setActive(true);
    scene.runFrames(3, kFrame);
    EXPECT_EQ(host.frames, 4);
}

TEST_F(RoutineTest, HiddenObjectStartsNoRoutine)
{
    object.setActive(false);
    // A handle comes back all the same, but it is not running and the body is never entered, so
    // not even the first step counts.
    RoutineHandle handle = host.startRoutine(host.everyFrame());
    scene.runFrames(2, kFrame);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(host.frames, 0);
}

TEST_F(RoutineTest, ParentHiddenOrObjectRemovedEndsRoutines)
{
    SceneObject& parent = scene.createObject("Parent");
    object.transform().setParent(&parent);
    RoutineHandle first = host.startRoutine(host.everyFrame());
    // Only the parent is switched off. The child's routine ends because the object is no longer
    // active in its hierarchy.
    parent.setActive(false);
    EXPECT_FALSE(first.running());

    parent.setActive(true);
    RoutineHandle second = host.startRoutine(host.everyFrame());
    const auto destroyed = host.destroyed;  // the host goes with its object
    scene.remove(parent);
    // The checks come after a frame, so they do not require the removal to take effect within the
    // call. The count is 2, one for each routine started.
    scene.runFrame(kFrame);
    EXPECT_FALSE(second.running());
    EXPECT_EQ(*destroyed, 2);
}

TEST(RoutineScene, WaitingRoutinesAreFreedWithTheirScene)
{
    auto destroyed = std::make_shared<int>(0);
    {
        Scene scene;
        auto& host = scene.createObject("Host").addComponent<TestRoutineHost>();
        // Must be replaced before the routines start, because each guard copies the pointer it
        // finds when its body begins.
        host.destroyed = destroyed;
        host.startRoutine(host.everyFrame());
        host.startRoutine(host.waitOnce(waitSeconds(100.0f)));
        scene.runFrame(kFrame);
    }
    EXPECT_EQ(*destroyed, 2);
}

TEST_F(RoutineTest, RoutineThatThrowsEndsWithAnErrorLine)
{
    std::vector<std::string> lines;
    Log::Sink old = Log::setSink([&](LogLevel, std::string_view message, std::string_view) {
        lines.emplace_back(message);
    });
    RoutineHandle handle = host.startRoutine(host.throws());
    // The exception must not escape from here. It ends the routine and leaves one log line that
    // carries its text.
    scene.runFrames(2, kFrame);
    // The sink refers to the local lines, so the old one has to be back before they go out of
    // scope. Doing it ahead of the ASSERT covers the early return as well.
    Log::setSink(std::move(old));
    EXPECT_FALSE(handle.running());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("broken routine"));
}

class DelayedCallTest : public RoutineTest {
protected:
    std::vector<long> ranAt;
    // Records the frame in which the call runs. The returned handle is needed only to cancel or
    // ask, since a call whose handle is dropped still runs.
    DelayedCall note(float seconds, TimeKind clock = TimeKind::Game)
    {
        return DelayedCall::after(
            scene, seconds, [this] { ranAt.push_back(scene.clock().frameCount()); }, clock);
    }
};

TEST_F(DelayedCallTest, RunsOnceWhenItsClockReachesTheDelay)
{
    scene.runFrames(3, kFrame);
    DelayedCall call = note(0.1f);
    EXPECT_TRUE(call.pending());
    scene.runFrames(20, kFrame);
    // Three frames before the call and five for 0.1 s make 8. The remaining frames would show a
    // second run.
    EXPECT_THAT(ranAt, ElementsAre(8));
    EXPECT_FALSE(call.pending());
}

TEST_F(DelayedCallTest, GameTimeCallsWaitWhilePausedAndRealTimeCallsDoNot)
{
    scene.clock().setTimeScale(0.0f);
    note(0.1f, TimeKind::Game);
    note(0.1f, TimeKind::Real);
    scene.runFrames(20, kFrame);
    EXPECT_THAT(ranAt, ElementsAre(5));
    scene.clock().setTimeScale(0.5f);
    scene.runFrames(20, kFrame);
    // The game call still has its full 0.1 s to go after the 20 paused frames. At half speed that
    // takes 10 more, which makes 30.
    EXPECT_THAT(ranAt, ElementsAre(5, 30));
}

TEST_F(DelayedCallTest, RunsWhileTheObjectThatAskedIsHidden)
{
    Ref<SceneObject> target = object.ref();
    // The call belongs to the scene and not to a component, so hiding the object does not end it
    // as it would a routine. The callback holds a Ref and checks it, because the object may be
    // gone by then.
    DelayedCall::after(scene, 0.1f, [target] {
        if (SceneObject* o = target.get())
            o->setActive(true);
    });
    object.setActive(false);
    scene.runFrames(5, kFrame);
    EXPECT_TRUE(object.activeSelf());
}

TEST_F(DelayedCallTest, CancelledCallNeverRuns)
{
    DelayedCall call = note(0.1f);
    call.cancel();
    EXPECT_FALSE(call.pending());
    scene.runFrames(10, kFrame);
    EXPECT_TRUE(ranAt.empty());
    EXPECT_EQ(scene.routines().delayedCallCount(), 0u);
}

TEST_F(DelayedCallTest, CallbackCanCancelALaterCallOfTheSameFrame)
{
    // Declared ahead of the first call so that its callback can refer to it, and filled in
    // afterwards. Both calls fall due in the same frame, and the one made first runs first and
    // cancels the other.
    DelayedCall second;
    DelayedCall::after(scene, 0.1f, [&] { second.cancel(); });
    second = note(0.1f);
    scene.runFrames(10, kFrame);
    EXPECT_TRUE(ranAt.empty());
}

} // namespace
} // namespace torvel
