#pragma once
// Boxed argument of a named message: null, bool, int, float, text, 3D vector,
// an enumeration value with its type, or an object handle. Receivers check the
// kinds they get; a message with the wrong kinds is ignored, never a crash.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

class SceneObject;

struct EnumValue {
    std::string type;
    int value = 0;
    bool operator==(const EnumValue&) const = default;
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec3, EnumValue, Ref<SceneObject>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(v) {}
    Value(float v) : m_v(v) {}
    Value(double v) : m_v(static_cast<float>(v)) {}
    Value(const char* v) : m_v(std::string(v)) {}
    Value(std::string v) : m_v(std::move(v)) {}
    Value(Vec3 v) : m_v(v) {}
    Value(EnumValue v) : m_v(std::move(v)) {}
    Value(Ref<SceneObject> v) : m_v(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    template <class T>
    bool is() const { return std::holds_alternative<T>(m_v); }
    template <class T>
    const T* as() const { return std::get_if<T>(&m_v); }

    // A number from an int or a float; nothing for other kinds.
    std::optional<float> number() const;
    // The enumeration value when this is an enumeration of that type, or a plain int.
    std::optional<int> enumOf(const std::string& type) const;
    // The object when this holds a handle whose target still exists.
    SceneObject* object() const;

    std::string kindName() const;
    const Storage& storage() const { return m_v; }

private:
    Storage m_v;
};

using Args = std::vector<Value>;

} // namespace torvel
