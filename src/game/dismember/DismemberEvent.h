#pragma once
// An event of the dismemberment components that both scene data and code can
// listen to. Scene data binds calls (a target object and an operation name,
// sent as a named message with the event's arguments); code adds listeners.
// Raising an event with neither does nothing. A handler may change the
// listeners while the event runs: invoke works on a copy.
#include "game/dismember/DismemberTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace torvel {

struct DismemberCall {
    Ref<SceneObject> target;
    std::string operation;
};

template <class... A>
class DismemberEvent {
public:
    using Listener = std::function<void(A...)>;

    std::vector<DismemberCall> calls;  // designer: bound in scene data

    void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    std::size_t listenerCount() const { return calls.size() + m_listeners.size(); }

    void invoke(A... args) const
    {
        const auto bound = calls;
        for (const DismemberCall& call : bound)
            if (SceneObject* target = call.target.get())
                target->sendMessage(call.operation, Args{toValue(args)...});
        const auto listeners = m_listeners;
        for (const Listener& listener : listeners)
            listener(args...);
    }

private:
    static Value toValue(DAMAGETYPE part) { return DismemberTypes::ToValue(part); }
    static Value toValue(float amount) { return Value(amount); }
    static Value toValue(const Vec3& v) { return Value(v); }

    std::vector<Listener> m_listeners;
};

// In scene data an event is its list of calls:
// "OnDie": [{"target": {"path": "", "from": "root"}, "operation": "Die"}].
template <>
struct FieldCodec<DismemberCall> {
    static const char* kind() { return "a call {target, operation}"; }
    static void load(const nlohmann::json& j, DismemberCall& out, LoadContext& ctx);
    static void copy(const DismemberCall& from, DismemberCall& to, const CloneMap& map)
    {
        FieldCodec<Ref<SceneObject>>::copy(from.target, to.target, map);
        to.operation = from.operation;
    }
};

template <class... A>
struct FieldCodec<DismemberEvent<A...>> {
    static const char* kind() { return "a list of calls"; }
    static void load(const nlohmann::json& j, DismemberEvent<A...>& out, LoadContext& ctx)
    {
        FieldCodec<std::vector<DismemberCall>>::load(j, out.calls, ctx);
    }
    static void copy(const DismemberEvent<A...>& from, DismemberEvent<A...>& to, const CloneMap& map)
    {
        FieldCodec<std::vector<DismemberCall>>::copy(from.calls, to.calls, map);
    }
};

} // namespace torvel
