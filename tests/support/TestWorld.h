#pragma once
// A scene stepped headless with the fixed step, and recorders that append to one
// shared log: a component that notes every lifecycle hook it gets (and, when
// asked, each resume of a routine of its own), a service that notes each frame
// stage it is called for, and delayed calls that note when they run. A test can
// so assert the order of one whole frame, across components, services,
// routines and delayed calls.
#include "platform/routine/DelayedCall.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel::test {

using HookLog = std::vector<std::string>;

class TestRecorder : public Component {
public:
    std::string label = "rec";
    std::shared_ptr<HookLog> log = std::make_shared<HookLog>();
    // Optional actions run from inside a hook, to change the scene while it is walked.
    std::function<void(TestRecorder&)> onTick;
    std::function<void(TestRecorder&)> onStarted;

    // A routine that notes "routine" at its start and each time it resumes.
    void startLoggingRoutine() { startRoutine(logEachFrame()); }

    int count(const std::string& hook) const
    {
        int n = 0;
        for (const auto& line : *log)
            n += line == label + "." + hook ? 1 : 0;
        return n;
    }

protected:
    void created() override { note("created"); }
    void enabled() override { note("enabled"); }
    void started() override
    {
        note("started");
        if (onStarted)
            onStarted(*this);
    }
    void physicsTick() override { note("physicsTick"); }
    void tick() override
    {
        note("tick");
        if (onTick)
            onTick(*this);
    }
    void lateTick() override { note("lateTick"); }
    void drawGui() override { note("drawGui"); }
    void disabled() override { note("disabled"); }

private:
    void note(const char* hook) { log->push_back(label + "." + hook); }
    TimedRoutine logEachFrame()
    {
        for (;;) {
            note("routine");
            co_await nextFrame();
        }
    }
};

class RecordingService final : public SceneService {
public:
    RecordingService(std::string label, std::shared_ptr<HookLog> log) : m_label(std::move(label)), m_log(std::move(log))
    {
    }

    void input(Scene&) override { note("input"); }
    void physicsStep(Scene&, float) override { note("physicsStep"); }
    void animate(Scene&, float) override { note("animate"); }
    void render(Scene&) override { note("render"); }
    void beginGui(Scene&) override { note("beginGui"); }
    void endGui(Scene&) override { note("endGui"); }

private:
    void note(const char* stage) { m_log->push_back(m_label + "." + stage); }

    std::string m_label;
    std::shared_ptr<HookLog> m_log;
};

inline const ComponentType<TestRecorder> kTestRecorderType =
    ComponentType<TestRecorder>("TestRecorder").field("label", &TestRecorder::label);

// The scene plus the steps tests take; every frame is one fixed step unless a
// test says otherwise, so game time and physics steps line up.
class TestWorld {
public:
    static constexpr float kStep = Clock::kFixedDeltaTime;

    Scene scene{"test"};
    std::shared_ptr<HookLog> log = std::make_shared<HookLog>();

    TestRecorder& recorder(SceneObject& object, std::string label)
    {
        auto component = std::make_shared<TestRecorder>();
        component->label = std::move(label);
        component->log = log;
        TestRecorder& added = *component;
        object.attach(std::move(component));
        return added;
    }

    RecordingService& recordingService(std::string label)
    {
        return scene.addService<RecordingService>(std::move(label), log);
    }

    // Notes `label` when it runs, `seconds` of game time from now.
    void delayedCall(std::string label, float seconds = 0.0f)
    {
        DelayedCall::after(scene, seconds, [log = log, label = std::move(label)] { log->push_back(label); });
    }

    void frame(float seconds = kStep) { scene.runFrame(seconds); }
    void frames(int count, float seconds = kStep) { scene.runFrames(count, seconds); }
    void clearLog() { log->clear(); }
};

} // namespace torvel::test
