#pragma once
// A scene stepped headless with the fixed step, and a recorder component that
// appends every lifecycle hook it gets to one shared log, so a test can assert
// the order of hooks across several components and frames.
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

    void frame(float seconds = kStep) { scene.runFrame(seconds); }
    void frames(int count, float seconds = kStep) { scene.runFrames(count, seconds); }
    void clearLog() { log->clear(); }
};

} // namespace torvel::test
