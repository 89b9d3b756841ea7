/*
 * Keeps one data root for the whole process, which setRoot() replaces and root() reads.
 */
#include "platform/core/DataPaths.h"

#include <cstdlib>

namespace torvel {
namespace {

std::filesystem::path& current()
{
    // Runs once, on the first use; an empty variable counts as unset.
    static std::filesystem::path root = [] {
        const char* fromEnvironment = std::getenv("TORVEL_DATA_DIR");
        return std::filesystem::path(fromEnvironment && *fromEnvironment ? fromEnvironment : "data");
    }();
    return root;
}

} // namespace

void DataPaths::setRoot(std::filesystem::path root) { current() = std::move(root); }

const std::filesystem::path& DataPaths::root() { return current(); }

} // namespace torvel
