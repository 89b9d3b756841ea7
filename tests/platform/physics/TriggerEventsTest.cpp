#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/scene/ComponentType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace torvel {
namespace {

using namespace testing_physics;

// Appends "enter X", "stay X", "leave X" for every trigger hook it gets.
class TriggerRecorder final : public Component {
public:
    std::vector<std::string> log;

    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

protected:
    void zoneEntered(Collider& other) override { log.push_back("enter " + other.object().name()); }
    void zoneStayed(Collider& other) override { log.push_back("stay " + other.object().name()); }
    void zoneLeft(Collider& other) override { log.push_back("leave " + other.object().name()); }
};
// Registered, as the game's types are: its type tells the world that it
// replaces the stay hook, which must then still reach it.
const auto kTriggerRecorderType = ComponentType<TriggerRecorder>("TriggerEventsTestRecorder");

// A static trigger volume at the origin and a kinematic ball that game code moves.
struct TriggerScene {
    Scene scene;
    SceneObject& zone = box(scene, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& mover = ball(scene, "Mover", {10, 0, 0}, 0.25f);
    TriggerRecorder& zoneLog = zone.addComponent<TriggerRecorder>();
    TriggerRecorder& moverLog = mover.addComponent<TriggerRecorder>();

    TriggerScene()
    {
        mover.getComponent<RigidBody>()->isKinematic = true;
        step(scene);
    }
    void moveTo(const Vec3& p)
    {
        mover.transform().setPosition(p);
        step(scene);
    }
};

TEST(TriggerEvents, EnterStayAndLeaveReachBothSides)
{
    TriggerScene t;
    t.moveTo({0, 0, 0});
    step(t.scene, 2);
    t.moveTo({10, 0, 0});
    const std::vector<std::string> zone = {"enter Mover", "stay Mover", "stay Mover", "leave Mover"};
    const std::vector<std::string> mover = {"enter Zone", "stay Zone", "stay Zone", "leave Zone"};
    EXPECT_EQ(t.zoneLog.log, zone);
    EXPECT_EQ(t.moverLog.log, mover);
}

// Switching a pair off while it stays inside ends it on both sides; it
// neither stays nor begins again until it is switched back on.
TEST(TriggerEvents, APairSwitchedOffInsideLeavesAndComesBackWhenOn)
{
    TriggerScene t;
    t.moveTo({0, 0, 0});
    step(t.scene, 2);
    PhysicsWorld& world = PhysicsWorld::of(t.scene);
    Collider& zone = *t.zone.getComponent<Collider>();
    Collider& mover = *t.mover.getComponent<Collider>();
    world.ignoreCollision(zone, mover);
    step(t.scene, 3);
    const std::vector<std::string> inside = {"enter Mover", "stay Mover", "stay Mover", "leave Mover"};
    EXPECT_EQ(t.zoneLog.log, inside);
    EXPECT_EQ(t.moverLog.count("leave Zone"), 1);
    world.ignoreCollision(zone, mover, false);
    step(t.scene);
    EXPECT_EQ(t.zoneLog.count("enter Mover"), 2);
}

TEST(TriggerEvents, ReachTheBodyObjectOfAChildTrigger)
{
    TriggerScene t;
    SceneObject& sensor = t.scene.createObject("Sensor", &t.mover);
    auto& c = sensor.addComponent<SphereCollider>();
    c.radius = 0.25f;
    c.isTrigger = true;
    t.moveTo({0, 0, 0});
    // The ball's own collider and its child sensor both enter the zone.
    EXPECT_EQ(t.moverLog.count("enter Zone"), 2);
    EXPECT_EQ(t.zoneLog.count("enter Sensor"), 1);
}

struct EndCase {
    const char* name;
    std::function<void(TriggerScene&)> end;
    std::function<void(TriggerScene&)> restore;  // brings the ball back while inside; may be empty
};

class TriggerEnd : public testing::TestWithParam<EndCase> {};

TEST_P(TriggerEnd, EndsThePairWithoutLeaveAndALaterOverlapEntersAnew)
{
    TriggerScene t;
    t.moveTo({0, 0, 0});
    GetParam().end(t);
    step(t.scene, 3);
    EXPECT_EQ(t.zoneLog.count("leave Mover"), 0);
    EXPECT_EQ(t.zoneLog.count("stay Mover"), 0);
    if (!GetParam().restore)
        return;
    GetParam().restore(t);
    step(t.scene);
    EXPECT_EQ(t.zoneLog.count("enter Mover"), 2);
    EXPECT_EQ(t.zoneLog.count("leave Mover"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEnd,
    testing::Values(
        EndCase{"HideTheObject", [](TriggerScene& t) { t.mover.setActive(false); },
                [](TriggerScene& t) { t.mover.setActive(true); }},
        EndCase{"SwitchTheColliderOff", [](TriggerScene& t) { t.mover.getComponent<Collider>()->setEnabled(false); },
                [](TriggerScene& t) { t.mover.getComponent<Collider>()->setEnabled(true); }},
        EndCase{"HideTheZone", [](TriggerScene& t) { t.zone.setActive(false); },
                [](TriggerScene& t) { t.zone.setActive(true); }},
        EndCase{"RemoveTheObject",
                [](TriggerScene& t) {
                    t.scene.remove(t.mover);
                    t.scene.applyRemovals();
                },
                nullptr}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(TriggerEvents, HookThatRemovesTheOtherSideMidDeliveryIsSafe)
{
    TriggerScene t;
    struct Remover final : Component {
        void zoneEntered(Collider& other) override { scene().remove(other.object()); }
    };
    t.zone.addComponent<Remover>();
    t.moveTo({0, 0, 0});
    step(t.scene, 2);
    EXPECT_EQ(t.zoneLog.count("leave Mover"), 0);
    EXPECT_EQ(t.scene.find("Mover", true), nullptr);
}

TEST(TriggerEvents, StaticTriggerIgnoresStaticColliders)
{
    TriggerScene t;
    box(t.scene, "Wall", {0, 0, 0}, {1, 1, 1});
    step(t.scene, 2);
    EXPECT_EQ(t.zoneLog.count("enter Wall"), 0);
}

// Pairs go out in key order: (First, Late), (First, Adder), (Late, Second).
// Once every default hook has gone deaf, Late hears nothing at its first pair;
// the Adder's stayed hook then gives it a listener, who hears Late's next pair
// in the same step.
TEST(TriggerEvents, ListenerAddedWhileStayedGoesOutHearsTheNextPair)
{
    struct ListenerAdder final : Component {
        bool armed = false;
        Ref<SceneObject> late;
        void zoneStayed(Collider&) override
        {
            if (std::exchange(armed, false))
                late->addComponent<TriggerRecorder>();
        }
    };
    Scene scene;
    SceneObject& first = ball(scene, "First", {0, 0, 0}, 0.25f);
    SceneObject& late = box(scene, "Late", {0, 0, 0}, {2, 2, 2}, true);
    auto& adder = box(scene, "Adder", {0, 0, 0}, {2, 2, 2}, true).addComponent<ListenerAdder>();
    SceneObject& second = ball(scene, "Second", {0, 0, 0}, 0.25f);
    for (SceneObject* kinematic : {&first, &second})
        kinematic->getComponent<RigidBody>()->isKinematic = true;
    adder.late = late.ref();
    step(scene, 3);
    adder.armed = true;
    step(scene);
    const TriggerRecorder* recorder = late.getComponent<TriggerRecorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->log, std::vector<std::string>{"stay Second"});
}


// A zone and a ball that stay inside each other with nobody listening, until
// a listener appears between two steps: it hears the very next stay.
struct QuietTriggerPair {
    Scene scene;
    SceneObject& zone = box(scene, "Zone", {0, 0, 0}, {4, 2, 2}, true);
    SceneObject& mover = ball(scene, "Mover", {-1, 0, 0}, 0.25f);
    SceneObject& carrier = ball(scene, "Carrier", {1, 0, 0}, 0.25f);
    SceneObject& arm = scene.createObject("Arm", &mover);  // a body of its own, carrying the sensor
    SceneObject& sensor = scene.createObject("Sensor", &arm);
    TriggerRecorder& waiting = carrier.addComponent<TriggerRecorder>();

    QuietTriggerPair()
    {
        arm.addComponent<RigidBody>();
        for (SceneObject* kinematic : {&mover, &carrier, &arm})
            kinematic->getComponent<RigidBody>()->isKinematic = true;
        sensor.transform().setPosition({-1, 0.8f, 0});  // clear of the mover's own ball
        auto& c = sensor.addComponent<SphereCollider>();
        c.radius = 0.25f;
        c.isTrigger = true;
        waiting.setEnabled(false);
        step(scene, 3);
    }
};

struct ListenerCase {
    const char* name;
    // Makes a listener appear; gives it.
    std::function<const TriggerRecorder&(QuietTriggerPair&)> appear;
    std::vector<std::string> heard;
};

class TriggerListenerAppears : public testing::TestWithParam<ListenerCase> {};

TEST_P(TriggerListenerAppears, AndHearsTheNextStay)
{
    QuietTriggerPair t;
    const TriggerRecorder& listener = GetParam().appear(t);
    step(t.scene);
    EXPECT_EQ(listener.log, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerListenerAppears,
    testing::Values(
        ListenerCase{"AddedToTheZone",
                     [](QuietTriggerPair& t) -> const TriggerRecorder& {
                         return t.zone.addComponent<TriggerRecorder>();
                     },
                     {"stay Mover", "stay Carrier", "stay Sensor"}},
        ListenerCase{"AddedToTheBodyOfAChildTrigger",
                     [](QuietTriggerPair& t) -> const TriggerRecorder& {
                         return t.arm.addComponent<TriggerRecorder>();
                     },
                     {"stay Zone"}},
        ListenerCase{"SwitchedOn",
                     [](QuietTriggerPair& t) -> const TriggerRecorder& {
                         t.waiting.setEnabled(true);
                         return t.waiting;
                     },
                     {"stay Zone"}},
        // The sensor's own body goes, and the body above carries it on.
        ListenerCase{"OnTheBodyThatTakesATriggerOver",
                     [](QuietTriggerPair& t) -> const TriggerRecorder& {
                         auto& listener = t.mover.addComponent<TriggerRecorder>();
                         t.scene.removeComponent(*t.arm.getComponent<RigidBody>());
                         step(t.scene);
                         listener.log.clear();
                         return listener;
                     },
                     {"stay Zone", "stay Zone"}}),
    [](const testing::TestParamInfo<ListenerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvel
