#pragma once
// A widget's binding to a named operation of another object, set in scene data:
// the target object and the operation's name. The message goes to every enabled
// component of the target that has that operation (SceneObject::sendMessage).
// A binding that reaches no receiver is a scene fault: it is logged with the
// widget's path, and the widget goes on working.
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <string>

namespace torvel {

class SceneObject;

struct UiBinding {
    Ref<SceneObject> target;
    std::string operation;

    bool bound() const { return !operation.empty(); }
    void send(const SceneObject& widget, const Args& args = {}) const;
};

} // namespace torvel
