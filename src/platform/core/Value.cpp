/*
 * Reads a Value as the type a caller wants, giving nothing or null when the kind it holds does not
 * fit.
 */
#include "platform/core/Value.h"

#include "platform/scene/SceneObject.h"

namespace torvel {

std::optional<float> Value::number() const
{
    if (auto* i = as<int>())
        return static_cast<float>(*i);
    if (auto* f = as<float>())
        return *f;
    return std::nullopt;
}

std::optional<int> Value::enumOf(const std::string& type) const
{
    // An enumeration must carry the same type name, while a bare int passes for any type.
    if (auto* e = as<EnumValue>())
        return e->type == type ? std::optional<int>(e->value) : std::nullopt;
    if (auto* i = as<int>())
        return *i;
    return std::nullopt;
}

SceneObject* Value::object() const
{
    if (auto* r = as<Ref<SceneObject>>())
        return r->get();
    return nullptr;
}

std::string Value::kindName() const
{
    // Indexed by the active alternative, so the names must keep the order of m_v's types.
    static const char* const names[] = {"null", "bool", "int", "float", "text", "vector", "enumeration", "object"};
    return names[m_v.index()];
}

} // namespace torvel
