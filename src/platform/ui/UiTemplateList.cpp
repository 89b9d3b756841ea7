/*
 * Clones a template entry under a parent and remembers the clones by reference, so that clear
 * removes only those. The static functions do the same work without a list and remember nothing.
 */
#include "platform/ui/UiTemplateList.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectCloner.h"

namespace torvel {

namespace {

void hideAndRemove(SceneObject& object)
{
    // Removal may come later; switching the object off makes it vanish now.
    object.setActive(false);
    object.scene().remove(object);
}

} // namespace

SceneObject* UiTemplateList::addCopy()
{
    SceneObject* under = parent.get();
    const SceneObject* original = entryTemplate.get();
    if (!under || !original)
        return nullptr;
    SceneObject& copy = copyUnder(*original, *under);
    m_copies.push_back(copy.ref());
    return &copy;
}

void UiTemplateList::clear()
{
    for (auto& copy : m_copies)
        if (SceneObject* o = copy.get())
            hideAndRemove(*o);
    m_copies.clear();
}

std::vector<SceneObject*> UiTemplateList::entries() const
{
    std::vector<SceneObject*> live;
    // References to copies destroyed elsewhere yield null and are skipped, so the result may be
    // shorter than the number added.
    for (auto& copy : m_copies)
        if (SceneObject* o = copy.get())
            live.push_back(o);
    return live;
}

SceneObject& UiTemplateList::copyUnder(const SceneObject& entryTemplate, SceneObject& parent)
{
    SceneObject& copy = cloneObject(parent.scene(), entryTemplate, &parent);
    // A clone of a hidden template would otherwise stay hidden.
    copy.setActive(true);
    return copy;
}

void UiTemplateList::removeChildren(SceneObject& parent, const SceneObject* keep)
{
    // Loops over its own list of children, since removing objects may change the parent's.
    const auto children = parent.transform().children();
    for (SceneObject* child : children)
        if (child != keep)
            hideAndRemove(*child);
}

namespace {
const auto registeredUiTemplateList = ComponentType<UiTemplateList>("UiTemplateList")
                            .field("parent", &UiTemplateList::parent)
                            .field("entryTemplate", &UiTemplateList::entryTemplate);
}

} // namespace torvel
