/*
 * Fills a component class's entry in the TypeRegistry with what is needed to reach it from data
 * and messages: a factory, field loaders and copiers, and callable operations. Each registered
 * member pointer is wrapped in a lambda that takes a plain Component& and casts it down to T. For
 * a typed operation, ArgRead turns message values into C++ parameters, invokeTyped calls only when
 * all of them could be read, and toValue packs the result.
 */
#pragma once
// Registers a component type once, next to its class:
//
//     const auto registered = ComponentType<HealthManager>("HealthManager")
//         .field("health", &HealthManager::health)
//         .operation("ApplyDamage", &HealthManager::ApplyDamage);
//
// Operations take either the raw Args or typed parameters that are read from the
// message's values; a message whose values do not fit is skipped.
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/LayerFieldCodec.h"
#include "platform/scene/TypeRegistry.h"

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace torvel {

// Left undefined, so an operation whose parameter type has no specialisation fails to compile
// instead of failing at run time.
template <class P>
struct ArgRead;

template <>
struct ArgRead<float> {
    static std::optional<float> read(const Value& v) { return v.number(); }
};
template <>
struct ArgRead<int> {
    static std::optional<int> read(const Value& v)
    {
        if (auto* i = v.as<int>())
            return *i;
        return std::nullopt;
    }
};
template <>
struct ArgRead<bool> {
    static std::optional<bool> read(const Value& v)
    {
        // Tests the pointer, not the value, so a message holding false still yields a filled
        // optional.
        if (auto* b = v.as<bool>())
            return *b;
        return std::nullopt;
    }
};
template <>
struct ArgRead<std::string> {
    static std::optional<std::string> read(const Value& v)
    {
        if (auto* s = v.as<std::string>())
            return *s;
        return std::nullopt;
    }
};
template <>
struct ArgRead<Vec3> {
    static std::optional<Vec3> read(const Value& v)
    {
        if (auto* p = v.as<Vec3>())
            return *p;
        return std::nullopt;
    }
};
template <>
struct ArgRead<Ref<SceneObject>> {
    static std::optional<Ref<SceneObject>> read(const Value& v)
    {
        if (auto* r = v.as<Ref<SceneObject>>())
            return *r;
        return std::nullopt;
    }
};

// An enum result travels as its int, so an enumerator equal to 2 becomes Value(2); anything else
// must convert to Value by itself.
template <class R>
Value toValue(R&& result)
{
    if constexpr (std::is_enum_v<std::decay_t<R>>)
        return Value(static_cast<int>(result));
    else
        return Value(std::forward<R>(result));
}

namespace detail {

// Whether T runs Component's own hook: a pointer to T's member names
// Component's only when no class down to T replaced it, and a replacement
// that is not public cannot be named from here at all.
template <class T>
constexpr bool keepsDefaultZoneStayed()
{
    if constexpr (requires { &T::zoneStayed; })
        return std::is_same_v<decltype(&T::zoneStayed), void (Component::*)(Collider&)>;
    else
        return false;
}

template <class T>
constexpr bool keepsDefaultContactStayed()
{
    if constexpr (requires { &T::contactStayed; })
        return std::is_same_v<decltype(&T::contactStayed), void (Component::*)(const Contact&)>;
    else
        return false;
}

// Packs the answers into one bit per hook, at the position of its enum value. A class that
// overrides only zoneStayed gets the ContactStayed bit alone. The mask is 16 bits wide, so only
// hooks numbered 0 to 15 fit in it.
template <class T>
constexpr std::uint16_t hooksKeptDefault()
{
    const auto bit = [](Component::Hook hook) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(hook)); };
    std::uint16_t kept = 0;
    if (keepsDefaultZoneStayed<T>())
        kept |= bit(Component::Hook::ZoneStayed);
    if (keepsDefaultContactStayed<T>())
        kept |= bit(Component::Hook::ContactStayed);
    return kept;
}

} // namespace detail

// A chained builder whose calls edit the registry's entry in place and return *this. Copying it,
// as `const auto registered` does, copies just the pointer to that entry.
template <class T>
class ComponentType {
public:
    explicit ComponentType(std::string name) : m_info(&TypeRegistry::instance().add(std::move(name), typeid(T)))
    {
        // A type without a public default constructor still gets its name, fields and operations,
        // but no factory is set for it here.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            m_info->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        m_info->keepsDefault = detail::hooksKeptDefault<T>();
    }

    template <class B>
    ComponentType& base()
    {
        m_info->baseType = std::type_index(typeid(B));
        return *this;
    }

    template <class F, class C>
    ComponentType& field(std::string name, F C::*member)
    {
        return fieldWith<FieldCodec<F>>(std::move(name), member, false);
    }

    // A layer mask, written in data as a list of the scene's layer names.
    template <class F, class C>
    ComponentType& layerMaskField(std::string name, F C::*member)
    {
        return fieldWith<LayerMaskCodec<F>>(std::move(name), member, true);
    }

    // One layer, written in data as its name in the scene's layer table.
    template <class F, class C>
    ComponentType& layerField(std::string name, F C::*member)
    {
        return fieldWith<LayerIndexCodec<F>>(std::move(name), member, true);
    }

    // void Op(const Args&)
    template <class C>
    ComponentType& operation(std::string name, void (C::*op)(const Args&))
    {
        // A sole const Args& parameter picks this overload over the typed one, as the more
        // specialised template. The empty Value means the call was made; nullopt would mean the
        // message did not fit.
        return add(std::move(name), [op](Component& c, const Args& args) -> std::optional<Value> {
            (static_cast<T&>(c).*op)(args);
            return Value();
        });
    }

    // R Op(P...), with each P read from the message's values in order.
    template <class R, class C, class... P>
    ComponentType& operation(std::string name, R (C::*op)(P...))
    {
        return add(
            std::move(name),
            [op](Component& c, const Args& args) -> std::optional<Value> {
                return invokeTyped<R, C, std::decay_t<P>...>(static_cast<T&>(c), op, args,
                                                             std::index_sequence_for<P...>{});
            },
            typedSignature<R, std::decay_t<P>...>());
    }
    template <class R, class C, class... P>
    ComponentType& operation(std::string name, R (C::*op)(P...) const)
    {
        return add(
            std::move(name),
            [op](Component& c, const Args& args) -> std::optional<Value> {
                return invokeTyped<R, const C, std::decay_t<P>...>(static_cast<const T&>(c), op, args,
                                                                   std::index_sequence_for<P...>{});
            },
            typedSignature<R, std::decay_t<P>...>());
    }

    const TypeInfo& info() const { return *m_info; }

private:
    // Calls op only if every parameter could be read. For Op(float, int), one value gives nullopt,
    // two readable values make the call, and a third is ignored. With no parameters both checks
    // pass for any message.
    template <class R, class C, class... P, class Obj, class Op, std::size_t... I>
    static std::optional<Value> invokeTyped(Obj& self, Op op, const Args& args, std::index_sequence<I...>)
    {
        if (args.size() < sizeof...(P))
            return std::nullopt;
        std::tuple<std::optional<P>...> read{ArgRead<P>::read(args[I])...};
        if (!(std::get<I>(read).has_value() && ...))
            return std::nullopt;
        // The parameters are passed as the tuple's own elements, so a reference parameter is valid
        // only until the operation returns and must not be kept.
        if constexpr (std::is_void_v<R>) {
            (self.*op)(*std::get<I>(read)...);
            return Value();
        } else {
            return toValue((self.*op)(*std::get<I>(read)...));
        }
    }

    // The common end of the three field functions. The lambdas cast without a check, so load and
    // copy must be given components that really are a T.
    template <class Codec, class F, class C>
    ComponentType& fieldWith(std::string name, F C::*member, bool namesLayers)
    {
        // C is the class that declares the member, which for an inherited one is a base of T:
        // &Derived::x has type F Base::* when Base declares x.
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::kind();
        f.namesLayers = namesLayers;
        f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Codec::load(j, static_cast<T&>(c).*member, ctx);
        };
        f.copy = [member](const Component& from, Component& to, const CloneMap& map) {
            Codec::copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
        };
        m_info->fields.push_back(std::move(f));
        return *this;
    }

    // Describes a typed operation so that a message can be checked without calling it. The checks
    // use the same ArgRead as invokeTyped, so the two agree on each value. The sample is a
    // value-initialised R, false for bool, so a non-void R must allow that.
    template <class R, class... P>
    static OperationSignature typedSignature()
    {
        OperationSignature signature;
        signature.anyArguments = false;
        signature.parameters = {[](const Value& v) { return ArgRead<P>::read(v).has_value(); }...};
        if constexpr (!std::is_void_v<R>)
            signature.resultSample = toValue(std::decay_t<R>{});
        return signature;
    }

    // Registering the same name again replaces the earlier operation, so overloads need different
    // names. The name is copied into op before the line below moves it into the key.
    template <class Fn>
    ComponentType& add(std::string name, Fn fn, OperationSignature signature = {})
    {
        OperationInfo op{name, std::move(fn), std::move(signature)};
        m_info->operations[std::move(name)] = std::move(op);
        return *this;
    }

    TypeInfo* m_info;
};

template <class E>
void registerEnum(std::string typeName, std::vector<std::pair<std::string, int>> values)
{
    TypeRegistry::instance().addEnum(std::move(typeName), typeid(E), std::move(values));
}

} // namespace torvel
