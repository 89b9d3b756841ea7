/*
 * Pins what the behaviour tree parser accepts and how it refuses. A table of faulty trees must
 * each end in a LoadError that carries the file name, the path of the node and the field. One
 * large valid tree is then read back through its node list, and the trees shipped in the data
 * folder are loaded from disk. No tree is ticked here.
 */
#include "platform/ai/BehaviourTree.h"

#include "platform/scene/LoadError.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

struct BadTree {
    const char* name;
    const char* text;
    const char* nodePath;  // where the fault is
    // The JSON key at fault; empty where the node as a whole is wrong, as with an unknown kind or
    // an empty child list.
    const char* field;
};

class BehaviourTreeLoadErrors : public ::testing::TestWithParam<BadTree> {};

TEST_P(BehaviourTreeLoadErrors, NameTheFileAndTheNode)
{
    const BadTree& c = GetParam();
    try {
        // A slip in the JSON text itself would throw nlohmann's own exception, which is no
        // LoadError, so the case fails instead of passing by accident.
        BehaviourTree::parse(nlohmann::json::parse(c.text), "trees/bad.json");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "trees/bad.json");
        EXPECT_EQ(e.objectPath(), c.nodePath) << e.what();
        EXPECT_EQ(e.field(), c.field) << e.what();
        EXPECT_NE(std::string(e.what()).find("trees/bad.json"), std::string::npos);
    }
}

// Paths start at root and go down by child index, so root/1 is the second child. A node's name
// replaces its index: Flee is child 0 of the sequence, yet the fault below it is at root/Flee/0.
const BadTree kBadTrees[] = {
    {"NoRoot", R"({"tree": {"call": "A"}})", "", "root"},
    {"UnknownKind", R"({"root": {"sequence": [{"call": "A"}, {"sequense": []}]}})", "root/1", ""},
    {"TwoKinds", R"({"root": {"call": "A", "if": "B"}})", "root", "if"},
    {"ActionWithoutName", R"({"root": {"selector": [{"call": ""}]}})", "root/0", "call"},
    {"UnknownField", R"({"root": {"wait": 1, "count": 2}})", "root", "count"},
    {"EmptyChildren", R"({"root": {"parallel": []}})", "root", ""},
    {"BadPolicy", R"({"root": {"parallel": [{"call": "A"}], "success": "most"}})", "root", "success"},
    {"BadRepeatCount", R"({"root": {"repeat": {"call": "A"}, "count": 0}})", "root", "count"},
    {"WaitWithoutSeconds", R"({"root": {"wait": "soon"}})", "root", "wait"},
    {"BadArgument", R"({"root": {"call": "A", "args": [{"x": 1}]}})", "root", "args"},
    {"NamedNodeInPath", R"({"root": {"sequence": [{"name": "Flee", "inverter": {"bogus": 1}}]}})", "root/Flee/0", ""},
};

INSTANTIATE_TEST_SUITE_P(Faults, BehaviourTreeLoadErrors, ::testing::ValuesIn(kBadTrees),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BehaviourTreeLoad, ReadsEveryKindOfNode)
{
    const auto tree = BehaviourTree::parse(nlohmann::json::parse(R"({"root": {"selector": [
        {"sequence": [{"if": "IsAngry"}, {"call": "Chase", "args": [1, 2.5, true, "x", [1, 2, 3]]}], "reactive": true},
        {"parallel": [{"wait": {"var": "pause"}}, {"repeat": {"inverter": {"call": "A"}}, "count": 2}],
         "success": "one", "failure": "all"},
        {"call": "GetDestination", "store": "dest"}
    ]}})"),
                                           "trees/all.json");
    // Depth first, parents ahead of children: 0 selector, 1 sequence, 2 if, 3 Chase, 4 parallel, 5
    // wait, 6 repeat, 7 inverter, 8 A, 9 GetDestination. The lookups by index and back() below
    // rely on this order.
    ASSERT_EQ(tree->nodes().size(), 10u);
    const TreeNode& chase = tree->node(tree->node(1).children[1]);
    EXPECT_EQ(chase.operation, "Chase");
    ASSERT_EQ(chase.args.size(), 5u);
    EXPECT_TRUE(chase.args[0].literal.is<int>());
    EXPECT_TRUE(chase.args[1].literal.is<float>());
    EXPECT_TRUE(chase.args[4].literal.is<Vec3>());
    EXPECT_TRUE(tree->node(1).reactive);
    const TreeNode& parallel = tree->node(tree->node(0).children[1]);
    EXPECT_EQ(parallel.successPolicy, TreeNode::Policy::One);
    EXPECT_EQ(parallel.failurePolicy, TreeNode::Policy::All);
    EXPECT_EQ(tree->nodes().back().store, "dest");
}

} // namespace
} // namespace torvel

namespace torvel {
namespace {

TEST(ShippedTrees, AllParse)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TORVEL_SOURCE_DATA_DIR) / "trees")) {
        if (entry.path().extension() != ".json")
            continue;
        EXPECT_NO_THROW(BehaviourTree::load(entry.path())) << entry.path();
        ++count;
    }
    // An empty folder would otherwise pass without loading a single tree.
    EXPECT_GT(count, 0);
}

} // namespace
} // namespace torvel
