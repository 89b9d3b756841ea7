/*
 * Checks a parsed tree against the object that is to run it, without calling the operations. It
 * goes through the flat node list, looks up the operation of each action and condition, and
 * compares its signature with the node's arguments. A variable is judged by the sample results of
 * the calls that store it. The first mismatch throws a LoadError with the file, the node and the
 * object.
 */
#include "platform/ai/TreeCheck.h"

#include "platform/scene/LoadError.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace torvel {
namespace {

class Checker {
public:
    Checker(const BehaviourTree& tree, const SceneObject& owner) : m_tree(tree), m_owner(owner) {}

    void run() const
    {
        for (const TreeNode& node : m_tree.nodes()) {
            // A wait with literal seconds is passed over, as the parser has already required a
            // number there.
            if (node.kind == TreeNodeKind::Action || node.kind == TreeNodeKind::Condition)
                leaf(node);
            else if (node.kind == TreeNodeKind::Wait && node.seconds.source != TreeArg::Source::Literal)
                waitSeconds(node);
        }
    }

private:
    void leaf(const TreeNode& node) const
    {
        const OperationInfo& op = operation(node, node.operation);
        const OperationSignature& sig = op.signature;
        if (node.kind == TreeNodeKind::Condition && !sig.resultSample.is<bool>())
            fail(node, "\"" + node.operation + "\" does not answer true or false, so it cannot be a condition");
        // Neither the number of arguments nor their kinds are checked for such an operation; for a
        // condition its result has been checked above.
        if (sig.anyArguments)
            return;
        if (node.args.size() != sig.parameters.size())
            fail(node, "\"" + node.operation + "\" takes " + std::to_string(sig.parameters.size()) +
                           " argument(s), the node gives " + std::to_string(node.args.size()));
        for (std::size_t i = 0; i < node.args.size(); ++i)
            argument(node, node.args[i], sig.parameters[i], i + 1);
    }

    void argument(const TreeNode& node, const TreeArg& arg, const std::function<bool(const Value&)>& takes,
                  std::size_t place) const
    {
        const std::string which = "argument " + std::to_string(place) + " of \"" + node.operation + "\"";
        if (arg.source == TreeArg::Source::Literal) {
            if (!takes(arg.literal))
                fail(node, which + " cannot be " + arg.literal.kindName());
            return;
        }
        // Several calls may store the same variable, and which one ran last is known only at run
        // time, so the argument must suit them all. If one stores an int and another text, an
        // operation that takes only numbers is refused.
        for (const Value& stored : storedIn(node, arg.variable)) {
            if (arg.source == TreeArg::Source::PositionOf) {
                if (!stored.is<Ref<SceneObject>>())
                    fail(node, which + ": \"" + arg.variable + "\" holds " + stored.kindName() +
                                   ", not an object with a position");
                // Only the kind matters here, so a zero vector stands for whatever position the
                // object will have.
                if (!takes(Value(Vec3(0.0f))))
                    fail(node, which + " cannot be a position");
            } else if (!takes(stored)) {
                fail(node, which + ": \"" + arg.variable + "\" holds " + stored.kindName() + ", which it cannot take");
            }
        }
    }

    void waitSeconds(const TreeNode& node) const
    {
        for (const Value& stored : storedIn(node, node.seconds.variable))
            if (!stored.number())
                fail(node, "\"" + node.seconds.variable + "\" holds " + stored.kindName() + ", not seconds");
    }

    // What each call that stores `variable` gives: a value of its result's kind.
    std::vector<Value> storedIn(const TreeNode& reader, const std::string& variable) const
    {
        std::vector<Value> kinds;
        for (const TreeNode& node : m_tree.nodes())
            if (node.kind == TreeNodeKind::Action && node.store == variable)
                kinds.push_back(operation(node, node.operation).signature.resultSample);
        // An empty list would let the loops in argument and waitSeconds pass without checking
        // anything, so it is a fault. The place of the storing call in the tree plays no part.
        if (kinds.empty())
            fail(reader, "reads \"" + variable + "\", which no call stores");
        return kinds;
    }

    // The operation as the tree's runner finds it: on the first component, on
    // the object and then its children in hierarchy order, whose type has it.
    const OperationInfo& operation(const TreeNode& node, const std::string& name) const
    {
        const OperationInfo* found = nullptr;
        // Returning false ends the visit at the first match; going on would let a later component
        // without the operation set found back to null. The const_cast only serves to call visit,
        // and the callback changes nothing on the objects.
        const_cast<SceneObject&>(m_owner).visit([&](SceneObject& o) {
            for (const auto& c : o.components())
                if (const TypeInfo* type = c->typeInfo(); type && (found = type->operation(name)))
                    return false;
            return true;
        });
        if (!found)
            fail(node, "no component of the object or its children has the operation \"" + name + "\"");
        return *found;
    }

    [[noreturn]] void fail(const TreeNode& node, const std::string& what) const
    {
        const std::string where = "node \"" + node.path + "\": ";
        throw LoadError(m_tree.file(), "", "", where + what + " (run by " + m_owner.path() + ")");
    }

    // Both are borrowed: the Checker is a temporary inside check and does not outlive the call.
    const BehaviourTree& m_tree;
    const SceneObject& m_owner;
};

} // namespace

void TreeCheck::check(const BehaviourTree& tree, const SceneObject& owner) { Checker(tree, owner).run(); }

} // namespace torvel
