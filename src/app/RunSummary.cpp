/*
 * Gathers the figures of a run from the scene clock, the options and the preference store into one
 * JSON object, and writes such an object to a file as indented text. Building touches no file, so
 * the summary can be inspected without writing it.
 */
#include "app/RunSummary.h"

#include "app/Options.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Scene.h"

#include <fstream>
#include <stdexcept>

namespace torvel {
namespace {

nlohmann::json changedEntries(const PreferenceStore& store)
{
    // A default json value is null, so starting from object() makes a run without changes report
    // {} instead.
    nlohmann::json changed = nlohmann::json::object();
    for (const std::string& key : store.changedKeys()) {
        auto value = store.get(key);
        if (!value)
            changed[key] = nullptr;  // deleted during the run
        else
            std::visit([&](const auto& v) { changed[key] = v; }, *value);
    }
    return changed;
}

} // namespace

nlohmann::json makeRunSummary(const Scene& scene, const Options& options, const PreferenceStore* store)
{
    nlohmann::json summary;
    summary["scene"] = scene.name();
    summary["seed"] = options.seed;
    summary["seconds"] = scene.clock().exactRealtime();
    summary["frames"] = scene.clock().frameCount();
    summary["objects"] = scene.objectCount();
    summary["characters"] = nlohmann::json::array();
    // Without a store the entry is still present, as an empty object.
    summary["preferencesChanged"] = store ? changedEntries(*store) : nlohmann::json::object();
    return summary;
}

void writeRunSummary(const nlohmann::json& summary, const std::string& file)
{
    // Opening replaces an existing file's content.
    std::ofstream out(file);
    if (!out)
        throw std::runtime_error("cannot write the summary file " + file);
    out << summary.dump(2) << '\n';
}

} // namespace torvel
