#include "platform/ui/UiBinding.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace torvel {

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
