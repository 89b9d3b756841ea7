#pragma once
// Reflection of component types: each type is registered once, next to its
// class, with its type name, designer fields and named operations. The scene
// loader sets fields from data by name; messages, clip events, UI buttons and
// behaviour-tree leaves call operations by name.
#include "platform/core/Value.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace torvel {

class Component;
class LoadContext;
class CloneMap;

struct FieldInfo {
    std::string name;
    std::string kind;  // what the data must hold, for error messages
    bool namesLayers = false;  // a layer or a layer mask, written in data by layer names
    // Throws LoadError (through the context) on a value of the wrong kind.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
};

// What an operation takes and gives, for checking callers in data before they
// run: whether each parameter can read a value, and a value of the result's
// kind (null for none).
struct OperationSignature {
    bool anyArguments = true;  // it reads the raw Args itself
    std::vector<std::function<bool(const Value&)>> parameters;
    Value resultSample;
};

struct OperationInfo {
    std::string name;
    // Gives nothing when the arguments do not fit; the call is then skipped.
    std::function<std::optional<Value>(Component&, const Args&)> invoke;
    OperationSignature signature;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, OperationInfo, std::less<>> operations;
    // A registered base whose fields and operations this type has too. Kept as a
    // type and looked up when needed: registrations in other files run in no
    // fixed order.
    std::optional<std::type_index> baseType;
    // Hooks (Component::Hook bits) this type leaves empty, learned from the
    // first of its components to be called with each: what a class overrides
    // is the same for all its components, so one that has been hidden since
    // it was made is known deaf without being called.
    mutable std::uint16_t deafTo = 0;
    // Hooks this type is known from its class never to replace, so that a
    // call would only run Component's own, empty one. Only the two stay hooks
    // are read from the class (ComponentType.h); the others count as replaced.
    std::uint16_t keepsDefault = 0;

    const TypeInfo* base() const;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view operationName) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    TypeInfo& add(std::string name, std::type_index type);
    const TypeInfo* byName(std::string_view name) const;
    const TypeInfo* byType(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

    // Enumerations that data files may name by their value names.
    void addEnum(std::string typeName, std::type_index type, std::vector<std::pair<std::string, int>> values);
    std::optional<int> enumValue(std::type_index type, std::string_view valueName) const;
    std::string enumName(std::type_index type) const;
    std::string enumValueName(std::type_index type, int value) const;

private:
    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, int>> values;
    };
    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::map<std::type_index, EnumInfo> m_enums;
};

} // namespace torvel
