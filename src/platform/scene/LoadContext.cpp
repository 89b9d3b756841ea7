/*
 * Collects references while a file is read and binds them once its objects exist. deferReference
 * checks a reference's form and stores it with the object and field being read; resolveReferences
 * looks each one up and runs its setter. Ids must be registered and the prefab root set before
 * that, as lookUp depends on both.
 */
#include "platform/scene/LoadContext.h"

#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"

namespace torvel {

void LoadContext::fail(const std::string& what) const { throw LoadError(m_file, m_objectPath, m_field, what); }

void LoadContext::registerId(const std::string& id, SceneObject& object)
{
    if (!m_ids.emplace(id, &object).second)
        fail("the id \"" + id + "\" is used twice");
}

void LoadContext::deferReference(const nlohmann::json& data, std::function<void(SceneObject&)> bind)
{
    const bool plainPath = data.is_string();
    const bool form = data.is_object() && (data.contains("id") || data.contains("path"));
    if (!plainPath && !form)
        fail("expected a reference: \"Path/To/Object\", {\"id\": ...} or {\"path\": ..., \"from\": \"self\"|\"root\"}");
    if (form && data.contains("from")) {
        const auto& from = data["from"];
        expect(from.is_string() && (from == "self" || from == "root"), "\"from\" must be \"self\" or \"root\"");
    }
    m_pending.push_back(Pending{data, std::move(bind), m_objectPath, m_field, m_current, m_prefabRoot});
}

SceneObject* LoadContext::lookUp(const Pending& p) const
{
    if (p.data.is_string())
        return m_scene->findPath(p.data.get<std::string>());
    // An id wins when both id and path are given.
    if (p.data.contains("id")) {
        const auto& id = p.data["id"];
        if (!id.is_string())
            return nullptr;
        auto it = m_ids.find(id.get<std::string>());
        return it == m_ids.end() ? nullptr : it->second;
    }
    const auto& path = p.data["path"];
    if (!path.is_string())
        return nullptr;
    const std::string from = p.data.value("from", std::string("self"));
    // A prefab's root is known only once the prefab is built, after its
    // references were read; the context has it by the time they resolve.
    SceneObject* prefabRoot = p.prefabRoot ? p.prefabRoot : m_prefabRoot;
    // "root" takes the prefab root stored with the reference, then the context's, then the root of
    // the object that holds it. "self" starts at that object and finds nothing if none was set.
    SceneObject* base = from == "root" ? (prefabRoot ? prefabRoot : (p.from ? p.from->root() : nullptr)) : p.from;
    if (!base)
        return nullptr;
    const std::string relative = path.get<std::string>();
    return relative.empty() || relative == "." ? base : base->find(relative);
}

void LoadContext::resolveReferences()
{
    // Moved out first, so a setter that defers another reference adds to the emptied list and not
    // to the one being walked.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const Pending& p : pending) {
        // Put back so that an error names the place where this reference was written, not the last
        // one read.
        m_objectPath = p.objectPath;
        m_field = p.field;
        SceneObject* target = lookUp(p);
        if (!target)
            fail("the reference " + p.data.dump() + " points at no object");
        p.bind(*target);
    }
}

} // namespace torvel
