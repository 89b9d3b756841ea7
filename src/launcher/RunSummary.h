#pragma once
// The JSON summary a run writes when it ends: what ran, every character's
// health and position, the player's blood level, and the preference entries
// that changed.
#include <nlohmann/json.hpp>

#include <string>

namespace torvel {

class Scene;
class PreferenceStore;
struct Options;

nlohmann::json makeRunSummary(const Scene& scene, const Options& options, const PreferenceStore* store);
void writeRunSummary(const nlohmann::json& summary, const std::string& file);

} // namespace torvel
