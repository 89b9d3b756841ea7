/*
 * Looks up a binding's target each time it is used: fault() only inspects the target's components,
 * while send() delivers the message and logs a warning when it reaches no one. An empty operation
 * name means unbound and stays silent in both.
 */
#include "platform/ui/UiBinding.h"

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace torvel {

std::optional<std::string> UiBinding::fault() const
{
    if (!bound())
        return std::nullopt;
    const SceneObject* receiver = target.get();
    if (!receiver)
        return "\"" + operation + "\" has no target object";
    // One component type with the operation is enough. Whether that component is enabled is not
    // looked at, so send() can still warn about a binding that passes here.
    for (const auto& component : receiver->components())
        if (const TypeInfo* type = component->typeInfo(); type && type->operation(operation))
            return std::nullopt;
    return "\"" + operation + "\": no component of \"" + receiver->path() + "\" has it";
}

void UiBinding::send(const SceneObject& widget, const Args& args) const
{
    if (!bound())
        return;
    SceneObject* receiver = target.get();
    if (!receiver) {
        Log::warning("UI binding \"" + operation + "\" has no target object", widget.path());
        return;
    }
    if (!receiver->sendMessage(operation, args))
        Log::warning("UI binding \"" + operation + "\": no enabled receiver on \"" + receiver->path() + "\"",
                     widget.path());
}

} // namespace torvel
