#pragma once
// A behaviour-tree asset: the nodes of one JSON file under data/trees, read
// once and shared by every task that runs it (the run state lives in
// TreeInstance). A node is an object with exactly one kind key:
//
//   {"sequence": [nodes], "reactive": false}   children in order until one fails
//   {"selector": [nodes], "reactive": false}   children in order until one succeeds
//   {"parallel": [nodes], "success": "all", "failure": "one"}
//   {"inverter": node}     {"repeat": node, "count": 3}  (no count: forever)
//   {"wait": 1.5}          seconds of game time, or {"var": "name"}
//   {"call": "Operation", "args": [...], "store": "name"}   an action
//   {"if": "Operation", "args": [...]}                      a condition
//
// Arguments are JSON literals (bool, number, text, [x, y, z]), {"var": "name"}
// (a value a call stored) or {"positionOf": "name"} (the world position of a
// stored object). Any node may carry a "name", which then stands in its path.
// A file is {"root": node}. Faults are LoadErrors naming the file and the node
// path ("root/1/0": the first child of the root's second child).
#include "platform/core/Value.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

enum class TreeNodeKind { Sequence, Selector, Parallel, Inverter, Repeat, Wait, Action, Condition };

struct TreeArg {
    enum class Source { Literal, Variable, PositionOf };
    Source source = Source::Literal;
    Value literal;
    std::string variable;
};

struct TreeNode {
    enum class Policy { One, All };

    TreeNodeKind kind = TreeNodeKind::Action;
    std::string path;
    std::vector<int> children;  // indices into the tree's node list
    bool reactive = false;      // sequence, selector: re-check earlier children every tick
    Policy successPolicy = Policy::All;
    Policy failurePolicy = Policy::One;
    int count = -1;  // repeat: successes wanted; -1 forever
    TreeArg seconds;             // wait
    std::string operation;       // action, condition
    std::vector<TreeArg> args;   // action, condition
    std::string store;           // action: the variable that takes the result
};

class BehaviourTree {
public:
    static std::shared_ptr<const BehaviourTree> parse(const nlohmann::json& document, const std::string& file);
    static std::shared_ptr<const BehaviourTree> load(const std::filesystem::path& file);

    const std::string& file() const { return m_file; }
    const std::vector<TreeNode>& nodes() const { return m_nodes; }
    const TreeNode& node(int index) const { return m_nodes[static_cast<std::size_t>(index)]; }
    static constexpr int kRoot = 0;

private:
    class Parser;
    std::string m_file;
    std::vector<TreeNode> m_nodes;
};

} // namespace torvel
