// Named messages: typed receivers read their parameters from the values,
// receivers of raw Args see them all; values of the wrong kind skip the call.
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace torvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each operation appends its own name and the values it was handed to calls, so a test can check
// both whether a call ran and what its parameters became.
class TestReceiver : public Component {
public:
    std::vector<std::string> calls;

    // std::to_string writes a float with six decimals, so 2.5f is logged as "Hit 2.500000", the
    // form the table expects.
    void Hit(float amount) { calls.push_back("Hit " + std::to_string(amount)); }
    void Say(const std::string& text, int times) { calls.push_back("Say " + text + " " + std::to_string(times)); }
    // Only y is logged from the vector. The handle is checked before name() because an empty one
    // is a valid argument here and logs as "none".
    void Aim(Vec3 at, Ref<SceneObject> who)
    {
        calls.push_back("Aim " + std::to_string(at.y) + " " + (who ? who->name() : std::string("none")));
    }
    void Ping() { calls.push_back("Ping"); }
    // Takes the Args unconverted, so no value can be of the wrong kind. It logs the kinds in
    // order, and an empty list gives just "Raw".
    void Raw(const Args& args)
    {
        std::string kinds = "Raw";
        for (const Value& v : args)
            kinds += " " + v.kindName();
        calls.push_back(kinds);
    }
};

class TestDerivedReceiver : public TestReceiver {
public:
    void Extra() { calls.push_back("Extra"); }
};

// The strings are the names sendMessage matches, and the member function's parameter types decide
// which values fit. At namespace scope this runs before the test bodies.
const auto kReceiverType = ComponentType<TestReceiver>("TestReceiver")
                               .operation("Hit", &TestReceiver::Hit)
                               .operation("Say", &TestReceiver::Say)
                               .operation("Aim", &TestReceiver::Aim)
                               .operation("Ping", &TestReceiver::Ping)
                               .operation("Raw", &TestReceiver::Raw);
// Naming the base is what lets this type answer to "Ping" as well, though only "Extra" is listed
// here.
const auto kDerivedReceiverType = ComponentType<TestDerivedReceiver>("TestDerivedReceiver")
                                      .base<TestReceiver>()
                                      .operation("Extra", &TestDerivedReceiver::Extra);

class SceneMessages : public ::testing::Test {
protected:
    // Members are initialised in the order declared, and each needs the one before it: the object
    // comes from the scene, the component from the object.
    Scene scene;
    SceneObject& target = scene.createObject("Target");
    TestReceiver& receiver = target.addComponent<TestReceiver>();
};

struct MessageCase {
    const char* name;
    Args args;
    std::vector<std::string> calls;  // empty: skipped
};

// GoogleTest calls this to describe a failing row, for example "Hit with 2 values".
void PrintTo(const MessageCase& c, std::ostream* out)
{
    *out << c.name << " with " << c.args.size() << " values";
}

class SceneMessageKinds : public SceneMessages, public ::testing::WithParamInterface<MessageCase> {};

// Each row gets a fresh fixture, so calls holds only that row's result. A skipped call still
// returns true: "Hit" with "lots" is received but logs nothing.
TEST_P(SceneMessageKinds, ReceiverRunsOnlyWhenTheValuesFit)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(target.sendMessage(c.name, c.args), true) << "a receiver exists, so the message counts as received";
    EXPECT_EQ(receiver.calls, c.calls);
}

// Surplus values are ignored, while a missing, null or misplaced one skips the call. An int fits a
// float parameter, but a float does not fit an int. An empty object handle still counts as an
// object, so "Aim" runs with it.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneMessageKinds,
    ::testing::Values(MessageCase{"Hit", {2.5f}, {"Hit 2.500000"}},
                      MessageCase{"Hit", {3}, {"Hit 3.000000"}},  // a whole number is a number
                      MessageCase{"Hit", {2.0f, "extra"}, {"Hit 2.000000"}},
                      MessageCase{"Hit", {"lots"}, {}},
                      MessageCase{"Hit", {}, {}},
                      MessageCase{"Hit", {Value()}, {}},
                      MessageCase{"Say", {"hi", 2}, {"Say hi 2"}},
                      MessageCase{"Say", {"hi", 2.0f}, {}},  // a float is not a whole number
                      MessageCase{"Say", {2, "hi"}, {}},
                      MessageCase{"Say", {"hi"}, {}},
                      MessageCase{"Aim", {Vec3(0, 7, 0), Ref<SceneObject>()}, {"Aim 7.000000 none"}},
                      MessageCase{"Aim", {7.0f, Ref<SceneObject>()}, {}},
                      MessageCase{"Ping", {1, 2}, {"Ping"}},
                      MessageCase{"Raw", {}, {"Raw"}},
                      MessageCase{"Raw",
                                  {Value(), true, 1, 1.5f, "t", Vec3(1), EnumValue{"TestMood", 2}, Ref<SceneObject>()},
                                  {"Raw null bool int float text vector enumeration object"}}));

TEST_F(SceneMessages, ObjectHandleArrivesAndReadsEmptyAfterRemoval)
{
    SceneObject& shooter = scene.createObject("Shooter");
    // The Args keep a handle, not the object, so the same list can be sent again after the
    // removal.
    const Args args{Vec3(0, 1, 0), shooter.ref()};
    target.sendMessage("Aim", args);
    scene.remove(shooter);
    // Removal applies at the end of a frame, so without this frame the second "Aim" would still
    // name the shooter.
    scene.runFrame(0.02f);
    target.sendMessage("Aim", args);
    EXPECT_THAT(receiver.calls, ElementsAre("Aim 1.000000 Shooter", "Aim 1.000000 none"));
}

TEST_F(SceneMessages, OnlyEnabledComponentsOfAShownObjectReceive)
{
    TestReceiver& second = target.addComponent<TestReceiver>();
    second.setEnabled(false);
    target.sendMessage("Ping");
    EXPECT_THAT(receiver.calls, ElementsAre("Ping"));
    EXPECT_THAT(second.calls, IsEmpty());

    target.setActive(false);
    // A hidden object returns false, unlike a kind mismatch, which skips the call but returns
    // true.
    EXPECT_FALSE(target.sendMessage("Ping"));
    EXPECT_THAT(receiver.calls, ElementsAre("Ping"));
}

TEST_F(SceneMessages, EveryEnabledReceiverGetsItAndUnknownNamesAreNotReceived)
{
    TestDerivedReceiver& derived = target.addComponent<TestDerivedReceiver>();
    EXPECT_TRUE(target.sendMessage("Ping"));
    // Only the derived component has "Extra", and one receiver is enough for true; the plain
    // receiver's log stays at "Ping".
    EXPECT_TRUE(target.sendMessage("Extra"));
    EXPECT_FALSE(target.sendMessage("NoSuchReceiver", {1}));
    EXPECT_THAT(receiver.calls, ElementsAre("Ping"));
    EXPECT_THAT(derived.calls, ElementsAre("Ping", "Extra"));  // the base type's receivers are inherited
}

} // namespace
} // namespace torvel
