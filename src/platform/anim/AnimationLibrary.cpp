/*
 * Loads the animation assets of a data directory and answers lookups by name. forDirectory gathers
 * and sorts the JSON files, parses them all and passes them to add, which fills the clip and rig
 * maps in a first pass and the controllers in a second. Names are unique per kind across all
 * documents of a library, and a lookup that finds nothing returns null, which callers must check.
 */
#include "platform/anim/AnimationLibrary.h"

#include "platform/anim/AnimAssetReader.h"
#include "platform/core/DataPaths.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>

namespace torvel {
namespace {

template <class Map>
typename Map::mapped_type findIn(const Map& map, const std::string& name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// The first asset under a name stays in the map; a second one of the same kind ends the load
// through fail, even if it comes from another file.
template <class Asset, class Map>
void addUnique(Map& map, std::shared_ptr<Asset> asset, AnimAssetReader& reader, const char* kind)
{
    // Copied before the move below, because the message still needs the name once the pointer has
    // been given away.
    const std::string name = asset->name;
    if (!map.emplace(name, std::move(asset)).second)
        reader.fail(std::string("a second ") + kind + " is named \"" + name + "\"");
}

const nlohmann::json& listOf(const nlohmann::json& document, const char* key, AnimAssetReader& reader)
{
    // Static, because the function returns a reference and a missing key still needs a list to
    // refer to.
    static const nlohmann::json empty = nlohmann::json::array();
    // This check must come first: the const operator[] used below requires the key to exist.
    if (!document.contains(key))
        return empty;
    if (!document[key].is_array())
        reader.fail(std::string("\"") + key + "\" must be a list");
    return document[key];
}

} // namespace

const AnimationLibrary& AnimationLibrary::current() { return forDirectory(DataPaths::root()); }

const AnimationLibrary& AnimationLibrary::forDirectory(const std::filesystem::path& dataDirectory)
{
    static std::map<std::filesystem::path, std::unique_ptr<AnimationLibrary>> loaded;
    // Different spellings of one directory, such as with "..", meet in one cache entry, and the
    // path need not exist.
    const auto key = std::filesystem::weakly_canonical(dataDirectory);
    if (auto it = loaded.find(key); it != loaded.end())
        return *it->second;
    auto library = std::make_unique<AnimationLibrary>();
    std::vector<std::filesystem::path> files;
    const auto dir = dataDirectory / "anim";
    // Without an anim directory the library is simply empty, and every lookup in it returns null.
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same order on every machine
    std::vector<Document> documents;
    // The label is relative to the data directory with forward slashes, as in "anim/walk.json", so
    // errors read the same on each platform.
    for (const auto& f : files)
        documents.push_back({readJsonFile(f), f.lexically_relative(dataDirectory).generic_string()});
    library->add(documents);
    // Stored only after add has succeeded: if a file throws, nothing is cached and the next
    // request reads the directory again. The unique_ptr keeps the returned reference valid as the
    // map grows.
    return *loaded.emplace(key, std::move(library)).first->second;
}

void AnimationLibrary::add(const std::vector<Document>& documents)
{
    for (const Document& d : documents) {
        AnimAssetReader reader(d.label);
        for (const auto& c : listOf(d.data, "clips", reader))
            addUnique(m_clips, std::shared_ptr<const AnimationClip>(reader.clip(c)), reader, "clip");
        for (const auto& r : listOf(d.data, "rigs", reader))
            addUnique(m_rigs, std::shared_ptr<const RigDefinition>(reader.rig(r)), reader, "rig");
    }
    // Searches the whole clip map, so a controller may also use clips from an earlier add call on
    // this library.
    auto lookUp = [this](const std::string& name) { return clip(name); };
    for (const Document& d : documents) {
        AnimAssetReader reader(d.label);
        for (const auto& c : listOf(d.data, "controllers", reader))
            addUnique(m_controllers, std::shared_ptr<const AnimatorController>(reader.controller(c, lookUp)), reader,
                      "controller");
    }
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(const std::string& name) const { return findIn(m_clips, name); }

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(const std::string& name) const
{
    return findIn(m_controllers, name);
}

std::shared_ptr<const RigDefinition> AnimationLibrary::rig(const std::string& name) const { return findIn(m_rigs, name); }

// The names come out sorted, because they follow the order of the map.
std::vector<std::string> AnimationLibrary::controllerNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, c] : m_controllers)
        names.push_back(name);
    return names;
}

std::vector<std::string> AnimationLibrary::clipNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, c] : m_clips)
        names.push_back(name);
    return names;
}

} // namespace torvel
