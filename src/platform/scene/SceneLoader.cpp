/*
 * Turns parsed JSON into scene objects, working down the tree so that a parent exists before its
 * children. loadInto() and instantiatePrefab() both hold the scene's hooks, build, resolve
 * references and then call loaded() on the new components; on an exception they take out what they
 * added. A prefab reference leads from buildObject() to buildPrefabInstance(), which calls back
 * with the prefab's own JSON and then lays the instance's keys and overrides on top. The
 * LoadContext handed down carries the object path and field that an error will name. Parsed
 * prefabs stay cached in the loader, while m_objectsBuilt starts again with each load.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/HookHold.h"
#include "platform/scene/LayerFieldCodec.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

namespace torvel {
namespace {

// Stops a prefab that contains itself, directly or through others. Depths 0 to 15 pass the check,
// so 16 references may nest and the 17th is refused.
constexpr int kMaxPrefabDepth = 16;
// Bounds on what one file may make, prefabs included: the town is a few levels
// deep and a few thousand objects; past these a file is hostile or broken, and
// is refused before it exhausts the stack or the memory.
constexpr int kMaxObjectDepth = 64;
constexpr std::size_t kMaxObjectsPerLoad = 50000;

// Has static storage because listAt() hands out a reference to it.
const nlohmann::json kNoEntries = nlohmann::json::array();

// A list under `key` read in place (a copy of each subtree at every level would
// cost memory with the square of the depth), or an empty one when absent.
const nlohmann::json& listAt(const nlohmann::json& data, const char* key, LoadContext& ctx)
{
    const auto it = data.find(key);
    if (it == data.end())
        return kNoEntries;
    // The field is set just for the check, so that a failure names the key, and cleared again for
    // the caller's next steps.
    ctx.setField(key);
    ctx.expect(it->is_array(), std::string("\"") + key + "\" must be a list");
    ctx.setField("");
    return *it;
}

// Levels above a new child of `parent`, counted no further than the limit.
int nestingDepth(const SceneObject* parent)
{
    int depth = 0;
    // A null parent gives 0, the depth of a root. The count stops at 65, which is already enough
    // to fail the caller's test; objects that were in the scene before the load count too.
    for (const SceneObject* o = parent; o && depth <= kMaxObjectDepth; o = o->transform().parentObject())
        ++depth;
    return depth;
}

// A prefab reference names a file of data/prefabs, never a path: nothing that
// could climb out of that folder or name another one.
bool isPrefabName(const std::string& name)
{
    // The length 3 is given because the set ends in a NUL, which a plain C string would drop.
    // "a.b" passes, while ".." fails on its first character.
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// "prefab" is missing here because buildObject() sends such data elsewhere before it checks the
// keys.
const std::set<std::string> kObjectKeys = {"name",     "id",    "tag",        "layer",    "active",
                                           "position", "rotation", "scale", "components", "children"};
// An instance takes no "components": it changes those of the prefab through "fields".
const std::set<std::string> kPrefabKeys = {"prefab", "name", "id", "tag", "layer", "active",
                                           "position", "rotation", "scale", "fields", "children"};

void rejectUnknownKeys(const nlohmann::json& data, const std::set<std::string>& known, LoadContext& ctx)
{
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!known.count(it.key()))
            ctx.fail("unknown key \"" + it.key() + "\"");
}

std::string childPath(const SceneObject* parent, const std::string& name)
{
    return parent ? parent->path() + "/" + name : name;
}

// Takes out what a failed load built (the objects added after `before`), while
// hooks are still held, so none of it ever ran. Removals the frame queued
// before the load stay queued for the frame's own removal stage.
void discardNewObjects(Scene& scene, SceneObject* parent, std::size_t before)
{
    // New objects are appended, so those past the first `before` entries are the load's own. With
    // 3 roots before and 5 now, entries 3 and 4 go. They are copied out first because discarding
    // them changes the list being read.
    const auto& list = parent ? parent->transform().children() : scene.roots();
    const std::vector<SceneObject*> built(list.begin() + static_cast<std::ptrdiff_t>(std::min(before, list.size())),
                                          list.end());
    for (SceneObject* object : built)
        scene.discardUnstarted(*object);
}

// Every component under `root`, hidden ones too, checks its data now that
// the whole file is there.
void announceLoaded(SceneObject& root)
{
    root.visit([](SceneObject& o) {
        for (const auto& c : o.components())
            c->loaded();
        return true;
    });
}

} // namespace

nlohmann::json readJsonFile(const std::filesystem::path& file)
{
    // The error code overload keeps a failed lookup from throwing here; a missing file is then
    // reported by the open below. Folders are tested first because some platforms let a stream
    // open one and fail later, on reading.
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw LoadError(file.string(), "", "", "is a folder, not a file");
    std::ifstream in(file);
    if (!in)
        throw LoadError(file.string(), "", "", "cannot open the file");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // A number past a double's range (1e400) is the library's out_of_range, not a parse error.
        throw LoadError(file.string(), "", "", std::string("not valid JSON: ") + e.what());
    }
}

SceneLoader::SceneLoader(std::filesystem::path dataDirectory) : m_dataDirectory(std::move(dataDirectory)) {}

std::filesystem::path SceneLoader::scenePath(const std::string& nameOrFile) const
{
    // "arena.json" and "fixtures/arena" both count as files and are used as they stand: no folder
    // is put in front and no ending is added.
    const bool isFile = nameOrFile.find('/') != std::string::npos ||
                        std::filesystem::path(nameOrFile).extension() == ".json";
    return isFile ? std::filesystem::path(nameOrFile) : m_dataDirectory / "scenes" / (nameOrFile + ".json");
}

std::unique_ptr<Scene> SceneLoader::loadScene(const std::string& nameOrFile,
                                              const std::function<void(Scene&)>& prepare)
{
    const std::filesystem::path file = scenePath(nameOrFile);
    const nlohmann::json document = readJsonFile(file);
    // The scene is named after the file without its folder and ending. If loading throws, the
    // unique_ptr destroys the half-made scene.
    auto scene = std::make_unique<Scene>(file.stem().string());
    if (prepare)
        prepare(*scene);
    loadInto(*scene, document, file.string());
    return scene;
}

void SceneLoader::loadInto(Scene& scene, const nlohmann::json& document, const std::string& fileLabel)
{
    LoadContext ctx(scene, fileLabel);
    ctx.expect(document.is_object(), "a scene file holds one JSON object");
    rejectUnknownKeys(document, {"name", "layers", "objects"}, ctx);
    const auto& objects = listAt(document, "objects", ctx);
    // Layer names are part of what a failed load must not leave behind.
    std::array<std::string, Scene::kLayerCount> layerNames;
    for (int i = 0; i < Scene::kLayerCount; ++i)
        layerNames[static_cast<std::size_t>(i)] = scene.layerName(i);
    // Roots already in the scene lie below this index and are left alone, both by the announcement
    // and by the clean-up.
    const std::size_t before = scene.roots().size();
    // Declared outside the try block so that it is still in force while the catch block discards
    // objects.
    const HookHold hold(scene);
    m_objectsBuilt = 0;
    try {
        // Layers come before objects, so an object's "layer" can use a name this same file
        // defines.
        if (document.contains("layers"))
            readLayers(document["layers"], scene, ctx);
        for (const auto& data : objects)
            buildObject(data, nullptr, ctx, 0);
        // Waits until the whole tree is built, so a reference may point to an object that comes
        // later in the file. It also has to precede loaded(), where components check their data.
        ctx.resolveReferences();
        // Goes by index and reads the size anew each round, so a loaded() that adds a root cannot
        // leave a stale iterator behind.
        for (std::size_t i = before; i < scene.roots().size(); ++i)
            announceLoaded(*scene.roots()[i]);
    } catch (...) {
        discardNewObjects(scene, nullptr, before);
        for (int i = 0; i < Scene::kLayerCount; ++i)
            scene.setLayerName(i, layerNames[static_cast<std::size_t>(i)]);
        throw;
    }
}

SceneObject& SceneLoader::instantiatePrefab(Scene& scene, const std::string& prefabName, SceneObject* parent)
{
    LoadContext ctx(scene, "prefab " + prefabName);
    // Taken from the list the new root will join, the parent's children or the scene's roots, as
    // discardNewObjects() looks at that same list.
    const std::size_t before = parent ? parent->childCount() : scene.roots().size();
    const HookHold hold(scene);
    m_objectsBuilt = 0;
    try {
        // A one-key reference is made up here so that a prefab created from code passes the same
        // name, depth and count checks as one placed in a file.
        SceneObject& root = buildPrefabInstance({{"prefab", prefabName}}, parent, ctx, 0);
        ctx.resolveReferences();
        announceLoaded(root);
        return root;
    } catch (...) {
        discardNewObjects(scene, parent, before);
        throw;
    }
}

void SceneLoader::readLayers(const nlohmann::json& layers, Scene& scene, LoadContext& ctx)
{
    ctx.setField("layers");
    ctx.expect(layers.is_object(), "expected {\"8\": \"Person\", ...}");
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        // A key that is not a number makes stoi throw; the index then stays -1 and the range check
        // below reports it with the key's text.
        int index = -1;
        try {
            index = std::stoi(it.key());
        } catch (const std::exception&) {
        }
        ctx.expect(index >= 0 && index < Scene::kLayerCount, "layer \"" + it.key() + "\" is not 0 to 31");
        ctx.expect(it.value().is_string(), "a layer name must be a text");
        scene.setLayerName(index, it.value().get<std::string>());
    }
    ctx.setField("");
}

SceneObject& SceneLoader::buildObject(const nlohmann::json& data, SceneObject* parent, LoadContext& ctx,
                                      int prefabDepth)
{
    ctx.setField("");
    ctx.expect(data.is_object(), "an object must be a JSON object");
    // Tested before "name", which a prefab instance may leave out.
    if (data.contains("prefab"))
        return buildPrefabInstance(data, parent, ctx, prefabDepth);
    ctx.expect(data.contains("name") && data["name"].is_string(), "an object needs a \"name\" text");
    const std::string name = data["name"].get<std::string>();
    ctx.setObjectPath(childPath(parent, name));
    rejectUnknownKeys(data, kObjectKeys, ctx);
    // A root has depth 0, so depths 0 to 63 pass and an object at depth 64 is refused before it is
    // created.
    ctx.expect(nestingDepth(parent) < kMaxObjectDepth, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // A prefab instance is not counted by itself: its source comes back through this method and is
    // counted here once. Object 50,000 passes and the next one fails.
    ctx.expect(++m_objectsBuilt <= kMaxObjectsPerLoad,
               "the file makes more than " + std::to_string(kMaxObjectsPerLoad) + " objects");
    SceneObject& object = ctx.scene().createObject(name, parent);
    ctx.setCurrentObject(&object);
    applyObjectKeys(data, object, ctx);
    for (const auto& component : listAt(data, "components", ctx)) {
        ctx.setObjectPath(object.path());
        ctx.setCurrentObject(&object);
        addComponent(component, object, ctx);
    }
    for (const auto& child : listAt(data, "children", ctx))
        buildObject(child, &object, ctx, prefabDepth);
    return object;
}

SceneObject& SceneLoader::buildPrefabInstance(const nlohmann::json& data, SceneObject* parent, LoadContext& ctx,
                                              int prefabDepth)
{
    // Until the prefab is read, the instance is named by its own "name" or the prefab's.
    const auto& named = data.contains("name") ? data["name"] : data["prefab"];
    ctx.setObjectPath(childPath(parent, named.is_string() ? named.get<std::string>() : std::string("?")));
    ctx.setField("prefab");
    ctx.expect(data["prefab"].is_string(), "expected a prefab name");
    ctx.expect(prefabDepth < kMaxPrefabDepth, "prefabs nest too deep (a prefab that contains itself?)");
    rejectUnknownKeys(data, kPrefabKeys, ctx);
    const std::string prefabName = data["prefab"].get<std::string>();
    // Must come before prefab(), which joins the name into a file path.
    ctx.expect(isPrefabName(prefabName), "\"" + prefabName + "\" is not a prefab name (a name, not a path)");
    // A reference into m_prefabs. Nested prefabs may add entries while it is in use, which is fine
    // because std::map does not move its elements.
    const nlohmann::json& source = prefab(prefabName, ctx);

    // The prefab's own file is the context of its contents, so errors name it.
    LoadContext inner(ctx.scene(), (m_dataDirectory / "prefabs" / (prefabName + ".json")).string());
    // Just this step raises the depth; children listed by the instance itself, further down, keep
    // the depth of the file they stand in.
    SceneObject& root = buildObject(source, parent, inner, prefabDepth + 1);
    inner.setPrefabRoot(&root);
    // The prefab's own references are settled before the instance's overrides are applied. Those
    // overrides are read with ctx, which is resolved at the end of the outer load.
    inner.resolveReferences();

    ctx.setObjectPath(root.path());
    ctx.setCurrentObject(&root);
    applyObjectKeys(data, root, ctx);
    if (data.contains("fields"))
        applyFieldOverrides(data["fields"], root, ctx);
    for (const auto& child : listAt(data, "children", ctx))
        buildObject(child, &root, ctx, prefabDepth);
    return root;
}

// Keys that are absent leave the object untouched. For a prefab instance, which gets here a second
// time, the prefab's own value then remains.
void SceneLoader::applyObjectKeys(const nlohmann::json& data, SceneObject& object, LoadContext& ctx)
{
    auto read = [&](const char* key, auto& out) {
        if (!data.contains(key))
            return false;
        ctx.setField(key);
        // The codec is picked by the type of the variable passed in; decay strips the reference
        // from it.
        FieldCodec<std::decay_t<decltype(out)>>::load(data[key], out, ctx);
        return true;
    };
    std::string text;
    if (data.contains("name") && read("name", text))
        object.setName(text);
    if (read("id", text))
        ctx.registerId(text, object);
    if (read("tag", text))
        object.setTag(text);
    // Does not go through read(), which would pick the codec for a plain int instead of the one
    // for layers.
    if (data.contains("layer")) {
        ctx.setField("layer");
        int index = -1;
        LayerIndexCodec<int>::load(data["layer"], index, ctx);
        // setLayer() ignores a bad index silently, so the error has to be raised here.
        ctx.expect(index >= 0 && index < Scene::kLayerCount, "expected a layer 0 to 31 or a named layer");
        object.setLayer(index);
    }
    bool active = true;
    if (read("active", active))
        object.setActive(active);
    Vec3 v{0.0f};
    if (read("position", v))
        object.transform().setLocalPosition(v);
    Quat q{1, 0, 0, 0};
    if (read("rotation", q))
        object.transform().setLocalRotation(q);
    if (read("scale", v))
        object.transform().setLocalScale(v);
    ctx.setField("");
}

void SceneLoader::addComponent(const nlohmann::json& data, SceneObject& object, LoadContext& ctx)
{
    ctx.setField("components");
    ctx.expect(data.is_object() && data.contains("type") && data["type"].is_string(),
               "a component needs a \"type\" text");
    rejectUnknownKeys(data, {"type", "enabled", "fields"}, ctx);
    const std::string typeName = data["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().byName(typeName);
    ctx.expect(type != nullptr, "unknown component type \"" + typeName + "\"");
    ctx.expect(static_cast<bool>(type->create), "the component type \"" + typeName + "\" cannot be made from data");
    std::shared_ptr<Component> component = type->create();
    if (data.contains("enabled")) {
        ctx.setField(typeName + ".enabled");
        ctx.expect(data["enabled"].is_boolean(), "expected a boolean");
        // Set before attach(), so the scene sees the right flag when it is told of the component.
        component->setEnabled(data["enabled"].get<bool>());
    }
    // Must precede setFields(), which uses typeInfo() without a null check; attach() looks the
    // type up if the component has none yet.
    object.attach(component);
    if (data.contains("fields"))
        setFields(data["fields"], *component, ctx);
    ctx.setField("");
}

void SceneLoader::setFields(const nlohmann::json& fields, Component& component, LoadContext& ctx)
{
    const TypeInfo& type = *component.typeInfo();
    ctx.setField(type.name);
    ctx.expect(fields.is_object(), "\"fields\" must be a JSON object");
    // nlohmann::json keeps its keys sorted, so fields load in alphabetical order, not in file
    // order. A failure midway leaves earlier fields set, and the load's catch block then removes
    // the objects it built.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        ctx.setField(type.name + "." + it.key());
        const FieldInfo* field = type.field(it.key());
        ctx.expect(field != nullptr, "unknown field of " + type.name);
        field->load(component, it.value(), ctx);
    }
}

void SceneLoader::applyFieldOverrides(const nlohmann::json& overrides, SceneObject& root, LoadContext& ctx)
{
    ctx.setField("fields");
    ctx.expect(overrides.is_object(), "expected {\"Child/Path:Type\": {...}} or {\"Type\": {...}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        // "Arm/Hand:Light" gives the path "Arm/Hand" and the type "Light"; plain "Light" means the
        // root itself. Splitting at the last colon lets object names contain one.
        const std::size_t colon = key.rfind(':');
        SceneObject* target = colon == std::string::npos ? &root : root.find(key.substr(0, colon));
        const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        ctx.setField("fields." + key);
        ctx.expect(target != nullptr, "the prefab has no child \"" + key.substr(0, colon) + "\"");
        Component* component = nullptr;
        // Of two components with the same type, the one attached first gets the override.
        // Components without type data are passed over.
        for (auto& c : target->components())
            if (c->typeInfo() && c->typeInfo()->name == typeName) {
                component = c.get();
                break;
            }
        ctx.expect(component != nullptr, "the object has no component \"" + typeName + "\"");
        ctx.setObjectPath(target->path());
        ctx.setCurrentObject(target);
        setFields(it.value(), *component, ctx);
    }
}

const nlohmann::json& SceneLoader::prefab(const std::string& name, LoadContext& ctx)
{
    auto it = m_prefabs.find(name);
    if (it != m_prefabs.end())
        return it->second;
    const auto file = m_dataDirectory / "prefabs" / (name + ".json");
    if (!std::filesystem::exists(file))
        ctx.fail("unknown prefab \"" + name + "\" (no " + (std::filesystem::path("prefabs") / (name + ".json")).string() + ")");
    // The entry is added after parsing succeeds, so a broken file is not cached. A file edited
    // later is not read again by this loader.
    return m_prefabs.emplace(name, readJsonFile(file)).first->second;
}

} // namespace torvel
