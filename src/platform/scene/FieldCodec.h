/*
 * Gives each field type a codec of three static functions: kind() names the expected form, load()
 * reads JSON into the field or fails the load, and copy() fills a clone's field. ComponentType
 * picks the codec by the member's type and calls it through the lambdas it stores. Plain values
 * are written at once, while object and component references go to the LoadContext and are filled
 * in when it resolves them. Lists apply their element's codec to one element after another.
 */
#pragma once
// How a designer field of each C++ type is read from data and copied when an
// object is cloned. Add a specialisation for a new field type next to that type.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

#include <string>
#include <type_traits>
#include <vector>

namespace torvel {

// Redirects a reference into the cloned tree to the matching copy. If Car is cloned with its child
// Wheel, a field pointing at the old Wheel gets the new one, while a field pointing at a Road
// outside stays on that Road. A reference whose get() gives null is returned as it is.
template <class T>
Ref<T> CloneMap::remap(const Ref<T>& original) const
{
    T* target = original.get();
    if (!target)
        return original;
    if constexpr (std::is_base_of_v<SceneObject, T>) {
        if (SceneObject* c = copyOf(target))
            return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(c->shared_from_this())));
    } else {
        if (Component* c = copyOf(static_cast<const Component*>(target)))
            return c->template ref<T>();
    }
    return original;
}

// Enable is there for the enable_if specialisations below. The primary template has no definition,
// so a field of an unsupported type fails to compile.
template <class T, class Enable = void>
struct FieldCodec;

// For types that hold no references. The map is ignored, so a type containing a Ref needs its own
// copy(), or its clones would keep pointing into the original tree.
template <class T>
struct FieldCodecBase {
    static void copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
    static const char* kind() { return "a boolean"; }
    static void load(const nlohmann::json& j, bool& out, LoadContext& ctx)
    {
        ctx.expect(j.is_boolean(), "expected a boolean, got " + std::string(j.type_name()));
        out = j.get<bool>();
    }
};

// A whole number that fits [lowest, highest]; anything else fails the load.
std::int64_t loadWholeNumber(const nlohmann::json& j, std::int64_t lowest, std::uint64_t highest, LoadContext& ctx);
// A finite number no larger in size than `limit` (a float's largest for a float
// field), so no value in data turns into an infinity or NaN once stored.
double loadFiniteNumber(const nlohmann::json& j, double limit, LoadContext& ctx);

// The limits come from T, so for std::uint8_t 255 loads and 256 fails instead of wrapping to 0.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : FieldCodecBase<T> {
    static const char* kind() { return "a whole number"; }
    static void load(const nlohmann::json& j, T& out, LoadContext& ctx)
    {
        out = static_cast<T>(loadWholeNumber(j, static_cast<std::int64_t>(std::numeric_limits<T>::lowest()),
                                             static_cast<std::uint64_t>(std::numeric_limits<T>::max()), ctx));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : FieldCodecBase<T> {
    static const char* kind() { return "a number"; }
    static void load(const nlohmann::json& j, T& out, LoadContext& ctx)
    {
        out = static_cast<T>(loadFiniteNumber(j, static_cast<double>(std::numeric_limits<T>::max()), ctx));
    }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
    static const char* kind() { return "a text"; }
    static void load(const nlohmann::json& j, std::string& out, LoadContext& ctx)
    {
        ctx.expect(j.is_string(), "expected a text, got " + std::string(j.type_name()));
        out = j.get<std::string>();
    }
};

// Writes out[0] to out[count - 1]. The vector codecs pass the address of x and so rely on their
// components lying next to each other in memory.
void loadFloats(const nlohmann::json& j, float* out, std::size_t count, LoadContext& ctx);

template <>
struct FieldCodec<Vec2> : FieldCodecBase<Vec2> {
    static const char* kind() { return "[x, y]"; }
    static void load(const nlohmann::json& j, Vec2& out, LoadContext& ctx) { loadFloats(j, &out.x, 2, ctx); }
};

template <>
struct FieldCodec<Vec3> : FieldCodecBase<Vec3> {
    static const char* kind() { return "[x, y, z]"; }
    static void load(const nlohmann::json& j, Vec3& out, LoadContext& ctx) { loadFloats(j, &out.x, 3, ctx); }
};

template <>
struct FieldCodec<Vec4> : FieldCodecBase<Vec4> {
    static const char* kind() { return "[r, g, b, a]"; }
    static void load(const nlohmann::json& j, Vec4& out, LoadContext& ctx) { loadFloats(j, &out.x, 4, ctx); }
};

// Rotations are Euler angles in degrees [x, y, z] in data.
template <>
struct FieldCodec<Quat> : FieldCodecBase<Quat> {
    static const char* kind() { return "[x, y, z] degrees"; }
    static void load(const nlohmann::json& j, Quat& out, LoadContext& ctx)
    {
        // Read into a temporary, so out keeps its old rotation if the list is rejected.
        Vec3 degrees{0.0f};
        loadFloats(j, &degrees.x, 3, ctx);
        out = quatFromEulerDegrees(degrees);
    }
};

int loadEnumValue(const nlohmann::json& j, std::type_index type, LoadContext& ctx);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : FieldCodecBase<T> {
    static const char* kind() { return "an enumeration value name"; }
    static void load(const nlohmann::json& j, T& out, LoadContext& ctx)
    {
        // The names are found only if registerEnum was called for this same T.
        out = static_cast<T>(loadEnumValue(j, typeid(T), ctx));
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static const char* kind() { return "an object reference"; }
    static void load(const nlohmann::json& j, Ref<SceneObject>& out, LoadContext& ctx)
    {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // The setter keeps a reference to the field itself, so the field must stay alive and at
        // the same address until resolveReferences has run.
        ctx.deferReference(j, [&out](SceneObject& target) { out = target.ref(); });
    }
    static void copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const CloneMap& map) { to = map.remap(from); }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* kind() { return "a component reference"; }
    static void load(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx)
    {
        if (j.is_null()) {
            out.reset();
            return;
        }
        const std::string wanted = typeid(T).name();
        // The component is looked up when the setter runs, so it may be attached to the target
        // after this field was read. Both out and ctx are held by reference and must last until
        // then.
        ctx.deferReference(j, [&out, &ctx, wanted](SceneObject& target) {
            T* component = target.getComponent<T>();
            if (!component)
                ctx.fail("object \"" + target.path() + "\" has no component of the referenced type");
            out = component->template ref<T>();
        });
    }
    static void copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) { to = map.remap(from); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* kind() { return "a list"; }
    static void load(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx)
    {
        ctx.expect(j.is_array(), "expected a list, got " + std::string(j.type_name()));
        // Sized first: deferred references bind to elements, which must not move.
        out.clear();
        out.resize(j.size());
        // Saved so that each element's name extends it: the third element of doors is doors[2],
        // and a list nested in it gives doors[2][0]. It is put back for errors that come after the
        // list.
        const std::string field = ctx.field();
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.setField(field + "[" + std::to_string(i) + "]");
            FieldCodec<T>::load(j[i], out[i], ctx);
        }
        ctx.setField(field);
    }
    // Copies element by element so that references inside are remapped. from and to must be
    // different lists, since to is emptied first.
    static void copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map)
    {
        to.clear();
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            FieldCodec<T>::copy(from[i], to[i], map);
    }
};

} // namespace torvel
