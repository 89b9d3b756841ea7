/*
 * Moves an object under a rig's bone once, when started() or an outside caller runs attach() after
 * the rig has built its bones.
 */
#include "platform/anim/BoneAttachment.h"

#include "platform/anim/HumanoidRig.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const auto registeredBoneAttachment = ComponentType<BoneAttachment>("BoneAttachment")
                            .field("rig", &BoneAttachment::rig)
                            .field("bone", &BoneAttachment::bone);

} // namespace

void BoneAttachment::started() { attach(); }

void BoneAttachment::attach()
{
    // The flag is set only on success, so a call that found no rig or bone can be repeated later.
    if (m_attached)
        return;
    const SceneObject* rigObject = rig.get();
    HumanoidRig* humanoid = rigObject ? rigObject->getComponent<HumanoidRig>() : nullptr;
    SceneObject* boneObject = humanoid ? humanoid->boneObject(bone) : nullptr;
    // An object inside the bone's own chain cannot go under it.
    if (!boneObject || boneObject == &object() || boneObject->transform().isChildOf(transform()))
        return;
    // Passing false keeps the local placement, which then acts as the offset from the bone.
    transform().setParent(boneObject, false);
    m_attached = true;
}

} // namespace torvel
