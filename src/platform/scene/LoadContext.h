#pragma once
// Where the loader is while it reads a file: the file, the object path and the
// field, so that every error names them. References to other objects are
// resolved after the whole file is built, since they may point forward.
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvel {

class Scene;
class SceneObject;

class LoadContext {
public:
    LoadContext(Scene& scene, std::string file) : m_scene(&scene), m_file(std::move(file)) {}

    Scene& scene() const { return *m_scene; }
    const std::string& file() const { return m_file; }
    const std::string& objectPath() const { return m_objectPath; }
    const std::string& field() const { return m_field; }
    void setObjectPath(std::string path) { m_objectPath = std::move(path); }
    void setField(std::string field) { m_field = std::move(field); }

    [[noreturn]] void fail(const std::string& what) const;
    void expect(bool condition, const std::string& what) const
    {
        if (!condition)
            fail(what);
    }

    // A reference in the data: "Path/From/Root", {"id": "x"}, or {"path": "Child", "from": "self"}.
    // The setter runs once the file is built; a target that is not there fails the load.
    void deferReference(const nlohmann::json& data, std::function<void(SceneObject&)> bind);
    void registerId(const std::string& id, SceneObject& object);
    void setPrefabRoot(SceneObject* root) { m_prefabRoot = root; }
    void setCurrentObject(SceneObject* object) { m_current = object; }

    void resolveReferences();

private:
    struct Pending {
        nlohmann::json data;
        std::function<void(SceneObject&)> bind;
        std::string objectPath;
        std::string field;
        SceneObject* from = nullptr;
        SceneObject* prefabRoot = nullptr;
    };
    SceneObject* lookUp(const Pending& pending) const;

    Scene* m_scene;
    std::string m_file;
    std::string m_objectPath;
    std::string m_field;
    SceneObject* m_prefabRoot = nullptr;
    SceneObject* m_current = nullptr;
    std::map<std::string, SceneObject*> m_ids;
    std::vector<Pending> m_pending;
};

} // namespace torvel
