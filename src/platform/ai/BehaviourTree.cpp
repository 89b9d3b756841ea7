/*
 * Turns the JSON of one tree file into a flat list of nodes that refer to their children by index.
 * A recursive descent finds a node's kind, checks its keys against that kind, then reads its
 * fields and its child nodes. The first fault throws a LoadError and the half-built tree goes with
 * it, so callers get a whole tree or none. Operation names and variables are kept as text and not
 * looked up here.
 */
#include "platform/ai/BehaviourTree.h"

#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <array>
#include <set>

namespace torvel {
namespace {

struct KindKey {
    const char* key;
    TreeNodeKind kind;
};
// kindOf and checkKeys search this table, while fill, leaf and the error text in kindOf spell the
// keys out again. A new kind therefore needs a change in those places too, and in extraKeys if it
// takes options.
constexpr std::array<KindKey, 8> kKinds = {{{"sequence", TreeNodeKind::Sequence},
                                            {"selector", TreeNodeKind::Selector},
                                            {"parallel", TreeNodeKind::Parallel},
                                            {"inverter", TreeNodeKind::Inverter},
                                            {"repeat", TreeNodeKind::Repeat},
                                            {"wait", TreeNodeKind::Wait},
                                            {"call", TreeNodeKind::Action},
                                            {"if", TreeNodeKind::Condition}}};

// The keys each kind allows besides its own and "name".
const std::set<std::string>& extraKeys(TreeNodeKind kind)
{
    static const std::set<std::string> none;
    static const std::set<std::string> composite = {"reactive"};
    static const std::set<std::string> parallel = {"success", "failure"};
    static const std::set<std::string> repeat = {"count"};
    static const std::set<std::string> action = {"args", "store"};
    static const std::set<std::string> condition = {"args"};
    switch (kind) {
    case TreeNodeKind::Sequence:
    case TreeNodeKind::Selector: return composite;
    case TreeNodeKind::Parallel: return parallel;
    case TreeNodeKind::Repeat: return repeat;
    case TreeNodeKind::Action: return action;
    case TreeNodeKind::Condition: return condition;
    // Inverter and Wait end up here: besides their kind key they accept only "name".
    default: return none;
    }
}

} // namespace

// Holds the tree being filled while node and fill call each other down the JSON. As a nested class
// it may write the private members of BehaviourTree, which offers no public way to change them.
class BehaviourTree::Parser {
public:
    Parser(BehaviourTree& tree) : m_tree(tree) {}

    // Appends the node and everything below it to the tree and returns its index. A parent takes
    // its slot before its children do, so the root gets index 0, which kRoot relies on.
    int node(const nlohmann::json& data, const std::string& path)
    {
        if (!data.is_object())
            fail(path, "", "a node is a JSON object with one kind key, got " + std::string(data.type_name()));
        // A name replaces the last part of the path: "root/1" with the name "patrol" becomes
        // "root/patrol", and its first child "root/patrol/0". For "root" itself rfind finds no
        // slash, npos + 1 wraps to 0 and the name stands alone.
        const std::string named = data.contains("name") && data["name"].is_string()
                                      ? path.substr(0, path.rfind('/') + 1) + data["name"].get<std::string>()
                                      : path;
        const TreeNodeKind kind = kindOf(data, named);
        const int index = static_cast<int>(m_tree.m_nodes.size());
        m_tree.m_nodes.push_back({});
        // Filled as a local and moved into its slot at the end, since parsing the children pushes
        // to m_nodes, and a reallocation there would leave a reference to the slot dangling.
        TreeNode n;
        n.kind = kind;
        n.path = named;
        checkKeys(data, n);
        fill(data, n);
        m_tree.m_nodes[static_cast<std::size_t>(index)] = std::move(n);
        return index;
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& field, const std::string& what) const
    {
        throw LoadError(m_tree.m_file, path, field, what);
    }

    TreeNodeKind kindOf(const nlohmann::json& data, const std::string& path) const
    {
        const KindKey* found = nullptr;
        for (const KindKey& k : kKinds)
            if (data.contains(k.key)) {
                // The search goes on after a match, so a node with both "call" and "if" is refused
                // instead of taking whichever comes first in the table.
                if (found)
                    fail(path, k.key, std::string("a node has one kind; this one also has \"") + found->key + "\"");
                found = &k;
            }
        if (!found) {
            std::string keys;
            for (auto it = data.begin(); it != data.end(); ++it)
                keys += (keys.empty() ? "" : ", ") + it.key();
            fail(path, "", "unknown node kind (keys: " + keys +
                               "); expected sequence, selector, parallel, inverter, repeat, wait, call or if");
        }
        return found->kind;
    }

    void checkKeys(const nlohmann::json& data, const TreeNode& n) const
    {
        const auto& extra = extraKeys(n.kind);
        for (auto it = data.begin(); it != data.end(); ++it) {
            const bool isKind = std::any_of(kKinds.begin(), kKinds.end(), [&](auto& k) { return it.key() == k.key; });
            if (!isKind && it.key() != "name" && !extra.count(it.key()))
                fail(n.path, it.key(), "not a field of this kind of node");
        }
    }

    // The lookups with data[...] on a const JSON object need their key to be present, which kindOf
    // has made sure of for the kind key. Options are read before children, so a fault in the node
    // itself is reported ahead of faults below it.
    void fill(const nlohmann::json& data, TreeNode& n)
    {
        switch (n.kind) {
        case TreeNodeKind::Sequence:
        case TreeNodeKind::Selector:
            n.reactive = flag(data, "reactive", n.path);
            children(data[n.kind == TreeNodeKind::Sequence ? "sequence" : "selector"], n);
            break;
        case TreeNodeKind::Parallel:
            n.successPolicy = policy(data, "success", TreeNode::Policy::All, n.path);
            n.failurePolicy = policy(data, "failure", TreeNode::Policy::One, n.path);
            children(data["parallel"], n);
            break;
        case TreeNodeKind::Inverter: n.children.push_back(node(data["inverter"], n.path + "/0")); break;
        case TreeNodeKind::Repeat:
            n.count = repeatCount(data, n.path);
            n.children.push_back(node(data["repeat"], n.path + "/0"));
            break;
        case TreeNodeKind::Wait:
            n.seconds = arg(data["wait"], n.path, "wait");
            if (n.seconds.source == TreeArg::Source::Literal && !n.seconds.literal.number())
                fail(n.path, "wait", "expected seconds (a number) or {\"var\": name}");
            break;
        case TreeNodeKind::Action:
        case TreeNodeKind::Condition: leaf(data, n); break;
        }
    }

    void children(const nlohmann::json& list, TreeNode& n)
    {
        if (!list.is_array() || list.empty())
            fail(n.path, "", "expected a non-empty list of child nodes");
        // Indices of siblings need not be consecutive. For a sequence at 0 that holds an inverter
        // over a wait and then another wait, the inverter gets 1, its wait 2 and the last wait 3,
        // so the list is 1, 3.
        std::vector<int> indices;
        for (std::size_t i = 0; i < list.size(); ++i)
            indices.push_back(node(list[i], n.path + "/" + std::to_string(i)));
        n.children = std::move(indices);
    }

    void leaf(const nlohmann::json& data, TreeNode& n)
    {
        const char* key = n.kind == TreeNodeKind::Action ? "call" : "if";
        const auto& op = data[key];
        if (!op.is_string() || op.get<std::string>().empty())
            fail(n.path, key, "expected the name of an operation");
        n.operation = op.get<std::string>();
        if (data.contains("args")) {
            if (!data["args"].is_array())
                fail(n.path, "args", "expected a list of arguments");
            for (const auto& a : data["args"])
                n.args.push_back(arg(a, n.path, "args"));
        }
        // Needs no test of the kind: checkKeys has already refused "store" on a condition.
        if (data.contains("store")) {
            if (!data["store"].is_string())
                fail(n.path, "store", "expected a variable name");
            n.store = data["store"].get<std::string>();
        }
    }

    // Turns one JSON argument into a literal or a reference to a variable. A null matches no
    // branch and leaves the default TreeArg, a literal with a default Value.
    TreeArg arg(const nlohmann::json& a, const std::string& path, const std::string& field) const
    {
        TreeArg out;
        if (a.is_object()) {
            const bool isVar = a.size() == 1 && a.contains("var") && a["var"].is_string();
            const bool isPos = a.size() == 1 && a.contains("positionOf") && a["positionOf"].is_string();
            if (!isVar && !isPos)
                fail(path, field, "an argument object is {\"var\": name} or {\"positionOf\": name}");
            out.source = isVar ? TreeArg::Source::Variable : TreeArg::Source::PositionOf;
            out.variable = a.begin().value().get<std::string>();
        } else if (a.is_boolean()) {
            out.literal = Value(a.get<bool>());
        } else if (a.is_number_integer()) {
            // The integer test comes before is_number, which is true for integers too: 3 is passed
            // as an int, 3.0 as a float.
            out.literal = Value(a.get<int>());
        } else if (a.is_number()) {
            out.literal = Value(a.get<float>());
        } else if (a.is_string()) {
            out.literal = Value(a.get<std::string>());
        } else if (a.is_array() && a.size() == 3 && std::all_of(a.begin(), a.end(), [](auto& c) { return c.is_number(); })) {
            out.literal = Value(Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()));
        } else if (!a.is_null()) {
            fail(path, field, "cannot pass " + a.dump() + " to an operation");
        }
        return out;
    }

    bool flag(const nlohmann::json& data, const char* key, const std::string& path) const
    {
        if (!data.contains(key))
            return false;
        if (!data[key].is_boolean())
            fail(path, key, "expected true or false");
        return data[key].get<bool>();
    }

    TreeNode::Policy policy(const nlohmann::json& data, const char* key, TreeNode::Policy fallback,
                            const std::string& path) const
    {
        if (!data.contains(key))
            return fallback;
        const auto& v = data[key];
        if (v == "one")
            return TreeNode::Policy::One;
        if (v == "all")
            return TreeNode::Policy::All;
        fail(path, key, "expected \"one\" or \"all\"");
    }

    int repeatCount(const nlohmann::json& data, const std::string& path) const
    {
        // -1 stands for no limit, which is why a written count must be 1 or more and cannot
        // collide with it.
        if (!data.contains("count"))
            return -1;
        if (!data["count"].is_number_integer() || data["count"].get<int>() < 1)
            fail(path, "count", "expected a whole number of at least 1 (leave it out to repeat forever)");
        return data["count"].get<int>();
    }

    BehaviourTree& m_tree;
};

std::shared_ptr<const BehaviourTree> BehaviourTree::parse(const nlohmann::json& document, const std::string& file)
{
    // Parser needs a tree it can write to; the return type then makes it const, so the tasks that
    // share it cannot change it.
    auto tree = std::make_shared<BehaviourTree>();
    tree->m_file = file;
    if (!document.is_object() || !document.contains("root"))
        throw LoadError(file, "", "root", "a tree file is {\"root\": node}");
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "root")
            throw LoadError(file, "", it.key(), "unknown key");
    Parser(*tree).node(document["root"], "root");
    return tree;
}

std::shared_ptr<const BehaviourTree> BehaviourTree::load(const std::filesystem::path& file)
{
    return parse(readJsonFile(file), file.string());
}

} // namespace torvel
