#pragma once
// A scene with one animated object whose controller and clips come from JSON
// written in the test, and a recorder that receives clip events by name.
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel::testing_anim {

class EventRecorder final : public Component {
public:
    std::vector<std::string> calls;
    void Step() { calls.push_back("Step"); }
    void Hit(float amount) { calls.push_back("Hit " + std::to_string(static_cast<int>(amount))); }
    void Jump(const std::string& state)
    {
        calls.push_back("Jump " + state);
        object().getComponent<Animator>()->Play(state);
    }
};

inline const bool kRecorderRegistered = [] {
    ComponentType<EventRecorder>("AnimEventRecorder")
        .operation("Step", &EventRecorder::Step)
        .operation("Hit", &EventRecorder::Hit)
        .operation("Jump", &EventRecorder::Jump);
    return true;
}();

// Two bones are enough to see poses: the hips and one arm.
inline const char* kTestRig = R"({"rigs": [{"name": "TestRig", "bones": [
    {"bone": "Hips", "position": [0, 1, 0]},
    {"bone": "RightUpperArm", "parent": "Hips", "position": [0.2, 0.4, 0]}]}]})";

class AnimTestWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // `documents` holds clips and one controller named "Test".
    void build(const std::string& document)
    {
        library.add(nlohmann::json::parse(document), "test.json");
        library.add(nlohmann::json::parse(kTestRig), "rig.json");
        body = &scene.createObject("Body");
        body->setActive(false);  // fields first, then created
        auto& rig = body->addComponent<HumanoidRig>();
        rig.rig = {"TestRig", library.rig("TestRig")};
        rig.showBody = false;
        animator = &body->addComponent<Animator>();
        animator->controller = {"Test", library.controller("Test")};
        recorder = &body->addComponent<EventRecorder>();
        body->setActive(true);
    }

    void frames(int count) { scene.runFrames(count, kStep); }
    void seconds(float s) { scene.runSeconds(s, kStep); }
    Quat armRotation() const { return animator->GetBoneTransform(HumanBodyBones::RightUpperArm)->localRotation(); }

    AnimationLibrary library;
    Scene scene;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
    EventRecorder* recorder = nullptr;
};

} // namespace torvel::testing_anim
