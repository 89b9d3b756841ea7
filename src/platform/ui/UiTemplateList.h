#pragma once
// Copies of a template entry under a parent object: lists whose length is known
// only at run time (challenge entries, spawn points). A copy keeps the
// template's local placement under the parent and is shown even when the
// template itself is kept hidden. Clearing hides the copies at once and asks
// the scene to remove them at the end of the frame, so a list can be cleared
// and rebuilt inside one handler. The static forms serve components that hold
// their own parent and template fields. No hooks.
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class UiTemplateList final : public Component {
public:
    Ref<SceneObject> parent;
    Ref<SceneObject> entryTemplate;

    // A new copy at the end of the list; nothing when parent or template is gone.
    SceneObject* addCopy();
    // Removes the copies this list made.
    void clear();
    std::vector<SceneObject*> entries() const;

    static SceneObject& copyUnder(const SceneObject& entryTemplate, SceneObject& parent);
    // Removes every child of parent except keep (a template that lives there).
    static void removeChildren(SceneObject& parent, const SceneObject* keep = nullptr);

private:
    std::vector<Ref<SceneObject>> m_copies;
};

} // namespace torvel
