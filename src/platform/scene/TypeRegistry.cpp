/*
 * Keeps the registered component types and enumerations and answers lookups by name or by C++
 * type. Field and operation lookups start at the type itself and climb through its bases, so an
 * entry of a derived type hides one of the same name further up. Types are searched linearly in
 * the order they were registered.
 */
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <cassert>

namespace torvel {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const
{
    for (const TypeInfo* t = this; t; t = t->base())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName)
                return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const
{
    for (const TypeInfo* t = this; t; t = t->base())
        if (auto it = t->operations.find(operationName); it != t->operations.end())
            return &it->second;
    return nullptr;
}

const TypeInfo* TypeInfo::base() const
{
    // Resolved anew on each call; a base that is not registered gives null, which ends the climb
    // in field() and operation().
    return baseType ? TypeRegistry::instance().byType(*baseType) : nullptr;
}

TypeRegistry& TypeRegistry::instance()
{
    // Built on first use, so a registration that runs during static initialization in another file
    // finds it ready.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type)
{
    // Registered once per type: a second registration is a programming error.
    assert(!byName(name) && !byType(type));
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    m_types.push_back(std::move(info));
    // Each TypeInfo has its own heap allocation, so this reference and the pointers from lookups
    // stay valid when the vector grows.
    return *m_types.back();
}

const TypeInfo* TypeRegistry::byName(std::string_view name) const
{
    for (auto& t : m_types)
        if (t->name == name)
            return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::byType(std::type_index type) const
{
    for (auto& t : m_types)
        if (t->type == type)
            return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const
{
    std::vector<const TypeInfo*> list;
    for (auto& t : m_types)
        list.push_back(t.get());
    return list;
}

void TypeRegistry::addEnum(std::string typeName, std::type_index type, std::vector<std::pair<std::string, int>> values)
{
    // Adding the same type again replaces its earlier name and values.
    m_enums[type] = EnumInfo{std::move(typeName), std::move(values)};
}

std::optional<int> TypeRegistry::enumValue(std::type_index type, std::string_view valueName) const
{
    auto it = m_enums.find(type);
    if (it == m_enums.end())
        return std::nullopt;
    for (auto& [name, value] : it->second.values)
        if (name == valueName)
            return value;
    return std::nullopt;
}

std::string TypeRegistry::enumName(std::type_index type) const
{
    auto it = m_enums.find(type);
    return it == m_enums.end() ? std::string() : it->second.name;
}

std::string TypeRegistry::enumValueName(std::type_index type, int value) const
{
    auto it = m_enums.find(type);
    if (it != m_enums.end())
        for (auto& [name, v] : it->second.values)
            if (v == value)
                return name;
    // A value without a name, or of an enumeration that is not registered, is given as its number:
    // 7 becomes "7". Where two names share a value, the first listed wins.
    return std::to_string(value);
}

} // namespace torvel
