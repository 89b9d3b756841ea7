#include "launcher/RunSummary.h"

#include "launcher/Options.h"
#include "game/combat/BloodDecalManager.h"
#include "game/combat/HealthManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Scene.h"

#include <fstream>
#include <stdexcept>

namespace torvel {
namespace {

nlohmann::json changedEntries(const PreferenceStore& store)
{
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

// Where a character is: its first shown body (the standing body, or the
// ragdoll's first bone once knocked out), else its root, which does not move.
nlohmann::json positionOf(const SceneObject& character)
{
    const RigidBody* body = character.getComponentInChildren<RigidBody>();
    const Vec3 at = body ? body->object().transform().position() : character.transform().position();
    return nlohmann::json::array({at.x, at.y, at.z});
}

// The characters in play: hidden templates that spawners copy are not, but
// the player hidden in a car is. A knocked-out person's health stays on its
// root, which stays shown when its body is swapped for a ragdoll.
nlohmann::json characters(const Scene& scene)
{
    nlohmann::json list = nlohmann::json::array();
    for (const HealthManager* health : scene.findObjectsOfType<HealthManager>(true)) {
        const SceneObject& character = health->object();
        if (character.activeInHierarchy() || health->isPlayer)
            list.push_back({{"name", character.name()},
                            {"health", health->GetCurrentHealth()},
                            {"position", positionOf(character)}});
    }
    return list;
}

// The player's blood decals sit among the children of the root named "Player".
nlohmann::json bloodLevel(const Scene& scene)
{
    const SceneObject* player = scene.find(MyCommon::playerRootName);
    const BloodDecalManager* decals = player ? player->getComponentInChildren<BloodDecalManager>(true) : nullptr;
    return decals ? nlohmann::json(decals->bloodLevel) : nlohmann::json(nullptr);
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
    summary["characters"] = characters(scene);
    summary["bloodLevel"] = bloodLevel(scene);
    summary["preferencesChanged"] = store ? changedEntries(*store) : nlohmann::json::object();
    return summary;
}

void writeRunSummary(const nlohmann::json& summary, const std::string& file)
{
    std::ofstream out(file);
    if (!out)
        throw std::runtime_error("cannot write the summary file " + file);
    out << summary.dump(2) << '\n';
    out.close();
    if (!out)
        throw std::runtime_error("cannot write the summary file " + file);
}

} // namespace torvel
