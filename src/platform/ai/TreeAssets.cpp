/*
 * Loads tree files on first request and hands out the same shared tree for a name afterwards.
 */
#include "platform/ai/TreeAssets.h"

#include "platform/core/DataPaths.h"
#include "platform/scene/LoadError.h"

#include <algorithm>

namespace torvel {
namespace {

std::map<std::string, std::shared_ptr<const BehaviourTree>, std::less<>>& loaded()
{
    static std::map<std::string, std::shared_ptr<const BehaviourTree>, std::less<>> trees;
    return trees;
}

bool staysInFolder(const std::filesystem::path& name)
{
    // Compares whole path parts, so "a..b" passes while "../a" is refused.
    return !name.empty() && name.is_relative() &&
           std::none_of(name.begin(), name.end(), [](const auto& part) { return part == ".."; });
}

} // namespace

std::shared_ptr<const BehaviourTree> TreeAssets::get(const std::string& name)
{
    if (auto it = loaded().find(name); it != loaded().end())
        return it->second;
    if (!staysInFolder(name))
        throw LoadError("tree \"" + name + "\"", "", "", "a tree name is a path inside data/trees");
    auto tree = BehaviourTree::load(DataPaths::file(std::filesystem::path("trees") / (name + ".json")));
    // Reached only when the load did not throw, so a failed name is read again on the next call.
    loaded().emplace(name, tree);
    return tree;
}

// Trees still in use live on through their own shared pointers.
void TreeAssets::clear() { loaded().clear(); }

} // namespace torvel
