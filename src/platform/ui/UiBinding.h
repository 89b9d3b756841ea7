#pragma once
// A widget's binding to a named operation of another object, set in scene data:
// the target object and the operation's name. The message goes to every enabled
// component of the target that has that operation (SceneObject::sendMessage).
// A binding that reaches no receiver is a scene fault: it is logged with the
// widget's path, and the widget goes on working.
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>

namespace torvel {

class SceneObject;

struct UiBinding {
    Ref<SceneObject> target;
    std::string operation;

    bool bound() const { return !operation.empty(); }
    // What keeps a binding from reaching anyone, whether or not the target is
    // shown now: no target object, or no component on it that has the
    // operation. Nothing for an unbound widget or one that resolves.
    std::optional<std::string> fault() const;
    void send(const SceneObject& widget, const Args& args = {}) const;
};

} // namespace torvel
