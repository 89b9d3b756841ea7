/*
 * Copies an object tree in two passes. copyStructure builds the objects and the components it can
 * create, noting each pair of original and copy in a CloneMap; copyFields then walks the original
 * again and passes that map to the field copiers. The order matters, since a field may refer to
 * something later in the tree. A HookHold spans both passes, so hooks find the fields filled in.
 */
#include "platform/scene/ObjectCloner.h"

#include "platform/core/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/HookHold.h"
#include "platform/scene/TypeRegistry.h"

namespace torvel {
namespace {

SceneObject& copyStructure(Scene& scene, const SceneObject& original, SceneObject* parent, CloneMap& map)
{
    SceneObject& copy = scene.createObject(original.name(), parent);
    map.add(original, copy);
    copy.setTag(original.tag());
    copy.setLayer(original.layer());
    copy.setActive(original.activeSelf());
    const Transform& t = original.transform();
    copy.transform().setLocalPosition(t.localPosition());
    copy.transform().setLocalRotation(t.localRotation());
    copy.transform().setLocalScale(t.localScale());
    for (auto& component : original.components()) {
        const TypeInfo* type = component->typeInfo();
        if (!type || !type->create) {
            Log::warning("a component that was not registeredObjectCloner is left out of a copy", original.path());
            continue;
        }
        std::shared_ptr<Component> made = type->create();
        made->setEnabled(component->isEnabled());
        map.add(*component, *made);
        copy.attach(made);
    }
    for (SceneObject* child : original.transform().children())
        copyStructure(scene, *child, &copy, map);
    return copy;
}

void copyFields(const SceneObject& original, const CloneMap& map)
{
    for (auto& component : original.components()) {
        Component* copy = map.copyOf(component.get());
        if (!copy)
            continue;
        // Goes from the component's own type up through its bases, so inherited fields are copied
        // too.
        for (const TypeInfo* t = component->typeInfo(); t; t = t->base())
            for (const FieldInfo& field : t->fields)
                field.copy(*component, *copy, map);
    }
    for (SceneObject* child : original.transform().children())
        copyFields(*child, map);
}

} // namespace

SceneObject& cloneObject(Scene& scene, const SceneObject& original, SceneObject* parent)
{
    CloneMap map;
    // Released when the function returns, after copyFields; under an outer hold the copy's hooks
    // wait for that one as well.
    const HookHold hold(scene);
    SceneObject& copy = copyStructure(scene, original, parent, map);
    copyFields(original, map);
    return copy;
}

SceneObject& cloneObject(Scene& scene, const SceneObject& original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent)
{
    CloneMap map;
    const HookHold hold(scene);
    SceneObject& copy = copyStructure(scene, original, parent, map);
    // Overwrites the place taken from the original, on the top object only; descendants keep their
    // local offsets. The hold is still on, so created() already sees the new place.
    copy.transform().setPositionAndRotation(position, rotation);
    copyFields(original, map);
    return copy;
}

} // namespace torvel
