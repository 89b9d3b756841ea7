// A tree is checked against the object that will run it before it runs: each
// fault names the tree file, the node and the reason, and a scene whose tree
// cannot run on its object does not load.
#include "platform/ai/BehaviourTree.h"
#include "platform/ai/TreeCheck.h"
#include "platform/ai/TreeRecorder.h"
#include "platform/core/DataPaths.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

struct Fault {
    const char* name;
    const char* root;    // the tree's root node
    const char* node;    // the node the message names
    // Matched as a substring, so the rest of the message may be reworded without touching the
    // table.
    const char* reason;  // a part of the message
};

class TreeCheckFaults : public ::testing::TestWithParam<Fault> {};

// The recorder gives the walker a known set of operations, and the checker compares the tree with
// them without ticking it. Parsing stands outside the try: a tree the parser itself refuses fails
// the case, and is not mistaken for a fault found by the check.
TEST_P(TreeCheckFaults, NameTheFileTheNodeAndTheReason)
{
    const Fault& f = GetParam();
    test::TestWorld world;
    SceneObject& walker = world.scene.createObject("Walker");
    walker.addComponent<test::TreeRecorder>();
    const auto tree = BehaviourTree::parse(nlohmann::json::parse(std::string(R"({"root": )") + f.root + "}"),
                                           "trees/walker.json");
    try {
        TreeCheck::check(*tree, walker);
        FAIL() << "passed";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.file(), "trees/walker.json");
        // The quotes are part of the match, so a path such as root/1 cannot pass for plain root.
        EXPECT_NE(message.find(std::string("node \"") + f.node + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(f.reason), std::string::npos) << message;
        EXPECT_NE(message.find("Walker"), std::string::npos) << message;
    }
}

// Each tree is well formed and wrong only for this object. The kind of a stored variable comes
// from the operation that stores it: Check answers true or false, so its "n" does not suit Take,
// while Give's number has no position for Go. Valid nodes come first in the sequences, so the path
// must single out the faulty one, and a named node shows its name, as in root/Walk. Arguments are
// counted from 1 in the messages.
const Fault kFaults[] = {
    {"NoSuchOperation", R"({"sequence": [{"call": "Ping"}, {"call": "Fly"}]})", "root/1", "\"Fly\""},
    {"TooFewArguments", R"({"call": "Take"})", "root", "takes 1 argument(s), the node gives 0"},
    {"TooManyArguments", R"({"call": "Ping", "args": [1]})", "root", "takes 0 argument(s), the node gives 1"},
    {"LiteralOfTheWrongKind", R"({"call": "Take", "args": ["seven"]})", "root", "argument 1 of \"Take\" cannot be"},
    {"VariableNeverStored", R"({"call": "Take", "args": [{"var": "n"}]})", "root", "no call stores"},
    {"VariableOfTheWrongKind",
     R"({"sequence": [{"call": "Check", "args": ["x"], "store": "n"}, {"call": "Take", "args": [{"var": "n"}]}]})",
     "root/1", "which it cannot take"},
    {"PositionOfANumber",
     R"({"sequence": [{"call": "Give", "store": "p"}, {"name": "Walk", "call": "Go", "args": [{"positionOf": "p"}]}]})",
     "root/Walk", "not an object with a position"},
    {"ConditionThatIsNoQuestion", R"({"if": "Give"})", "root", "does not answer true or false"},
    {"WaitForAnObject", R"({"sequence": [{"call": "Self", "store": "t"}, {"wait": {"var": "t"}}]})", "root/1",
     "not seconds"},
};

INSTANTIATE_TEST_SUITE_P(Trees, TreeCheckFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the faults above: the walker has no recorder of its own, and variables are
// used after the call that stores them. Give's number serves both Take and wait, Self's object
// serves positionOf, and an array of three numbers serves as the place for Go.
TEST(TreeCheck, ATreeThatFitsItsObjectPasses)
{
    test::TestWorld world;
    SceneObject& walker = world.scene.createObject("Walker");
    world.scene.createObject("Legs", &walker).addComponent<test::TreeRecorder>();  // found on a child too
    const auto tree = BehaviourTree::parse(nlohmann::json::parse(R"({"root": {"sequence": [
        {"call": "Self", "store": "me"}, {"call": "Go", "args": [{"positionOf": "me"}]},
        {"call": "Give", "store": "n"}, {"call": "Take", "args": [{"var": "n"}]}, {"wait": {"var": "n"}},
        {"if": "Check", "args": ["ready"]}, {"call": "Go", "args": [[1, 2, 3]]}]}})"),
                                           "trees/walker.json");
    EXPECT_NO_THROW(TreeCheck::check(*tree, walker));
}

// The person's errand tree on an object that is no person: the scene does not load.
TEST(TreeCheck, ASceneWhoseTreeCannotRunFailsToLoad)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    test::TestWorld world;
    // The root is set above first, because the loader is handed its value here and the tree has to
    // come from the shipped data.
    SceneLoader loader(DataPaths::root());
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Statue", "components": [
        {"type": "BehaviourTreeTask", "fields": {"tree": "townsperson_errand"}}]}]})");
    try {
        loader.loadInto(world.scene, scene, "scenes/statue.json");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        // The message names the tree's file, not the scene's, since that is where the node is
        // found. The path is made of node names in the shipped townsperson_errand tree, so
        // renaming or moving those nodes means changing this line as well.
        EXPECT_NE(message.find("townsperson_errand.json: node \"Life/Alive/0\""), std::string::npos) << message;
        EXPECT_NE(message.find("Statue"), std::string::npos) << message;
    }
    EXPECT_EQ(world.scene.find("Statue"), nullptr) << "nothing of the file stays loaded";
}

} // namespace
} // namespace torvel
