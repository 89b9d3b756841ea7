/*
 * Builds a character's bone objects from a rig definition and poses them. created() calls build(),
 * which walks the definition's bones, finds or makes each object and, if the body is shown, its
 * segment. The references and rest positions it stores by bone index are what bone(), boneObject()
 * and applyPose() work from, so before a build the look-ups return null and a pose changes
 * nothing. Running build() again reuses the objects it finds by name and rewrites the segments'
 * look.
 */
#include "platform/anim/HumanoidRig.h"

#include "platform/anim/BodySegment.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

// Scene data refers to fields by these strings, so renaming one means changing the data too.
const auto registeredHumanoidRig = ComponentType<HumanoidRig>("HumanoidRig")
                            .field("rig", &HumanoidRig::rig)
                            .field("showBody", &HumanoidRig::showBody)
                            .field("skinColor", &HumanoidRig::skinColor)
                            .field("hairColor", &HumanoidRig::hairColor)
                            .field("shirtColor", &HumanoidRig::shirtColor)
                            .field("pantsColor", &HumanoidRig::pantsColor)
                            .field("shoesColor", &HumanoidRig::shoesColor)
                            .field("shirtTexture", &HumanoidRig::shirtTexture)
                            .field("pantsTexture", &HumanoidRig::pantsTexture);

} // namespace

void HumanoidRig::created() { build(); }

// Looks the rig up by name at the first need and keeps it in the field, so later builds skip the
// search. A failed look-up is logged and gives null; an empty name gives null without a message.
const RigDefinition* HumanoidRig::definition()
{
    if (!rig.asset && !rig.name.empty()) {
        // Added from code, the field never went through the loader's look-up.
        try {
            rig.asset = AnimationLibrary::current().rig(rig.name);
        } catch (const LoadError& e) {
            Log::error(std::string("HumanoidRig: ") + e.what(), object().path());
        }
        if (!rig.asset)
            Log::error("HumanoidRig: no rig is named \"" + rig.name + "\"", object().path());
    }
    return rig.asset.get();
}

void HumanoidRig::build()
{
    const RigDefinition* def = definition();
    if (!def)
        return;
    for (const RigBoneDef& b : def->bones) {
        // Parents must come before their children in the definition. On a first build, a bone
        // listed ahead of its parent finds an empty reference and is skipped, and so are bones
        // below it that depend on it.
        SceneObject* parent = b.parent ? m_bones[static_cast<std::size_t>(boneIndex(*b.parent))].get() : &object();
        if (!parent)
            continue;
        SceneObject& made = boneFor(b, *parent);
        m_bones[static_cast<std::size_t>(boneIndex(b.bone))] = made.ref();
        // The rest position comes from the definition even for an adopted bone, whose own position
        // may already have been moved by a pose.
        m_restPositions[static_cast<std::size_t>(boneIndex(b.bone))] = b.position;
        // Turning showBody off before another build adds no segments but does not remove those
        // already made.
        if (b.segment && showBody)
            segmentFor(b, made);
    }
    m_built = true;
}

// Only direct children are searched, so the same name deeper in the hierarchy is not mistaken for
// this bone. An adopted bone keeps its layer and placement; a new one takes the character's layer
// and the definition's position.
SceneObject& HumanoidRig::boneFor(const RigBoneDef& def, SceneObject& parent)
{
    const std::string name(boneName(def.bone));
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (SceneObject* c = parent.child(i); c->name() == name)
            return *c;
    SceneObject& made = scene().createObject(name, &parent);
    made.setLayer(object().layer());
    made.transform().setLocalPosition(def.position);
    return made;
}

void HumanoidRig::segmentFor(const RigBoneDef& def, SceneObject& boneObject)
{
    SceneObject* holder = boneObject.find(kSegmentName);
    if (!holder) {
        holder = &scene().createObject(kSegmentName, &boneObject);
        // The layer and centre are set only on a new holder, so one that was adopted stays where
        // it is.
        holder->setLayer(object().layer());
        holder->transform().setLocalPosition(def.segment->center);
    }
    BodySegment* segment = holder->getComponent<BodySegment>();
    if (!segment)
        segment = &holder->addComponent<BodySegment>();
    // These are written on every build, which is how changed colours and textures reach existing
    // segments.
    segment->shape = def.segment->shape;
    segment->size = def.segment->size;
    segment->color = colorOf(def.segment->material);
    segment->texture = textureOf(def.segment->material);
}

Vec4 HumanoidRig::colorOf(const std::string& material) const
{
    if (material == "hair")
        return hairColor;
    if (material == "shirt")
        return shirtColor;
    if (material == "pants")
        return pantsColor;
    if (material == "shoes")
        return shoesColor;
    // Any other material name, including a misspelt one, gets the skin colour.
    return skinColor;
}

const std::string& HumanoidRig::textureOf(const std::string& material) const
{
    // The result is a reference, so the empty string must outlive the call; a local one would
    // leave it dangling.
    static const std::string plain;
    if (material == "shirt")
        return shirtTexture;
    if (material == "pants")
        return pantsTexture;
    return plain;
}

Transform* HumanoidRig::bone(HumanBodyBones b) const
{
    SceneObject* o = boneObject(b);
    return o ? &o->transform() : nullptr;
}

// Gives null for a value outside the bones, for a bone not built and for one whose object is gone.
SceneObject* HumanoidRig::boneObject(HumanBodyBones b) const
{
    const int i = boneIndex(b);
    return i >= 0 && i < kHumanBoneCount ? m_bones[static_cast<std::size_t>(i)].get() : nullptr;
}

void HumanoidRig::applyPose(const Pose& pose)
{
    // Every bone is a cache miss of its own. Looking them all up in a loop
    // that only reads lets those misses overlap; writing in the same loop
    // made each wait for the one before.
    std::array<SceneObject*, kHumanBoneCount> posed{};
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (pose.has(i))
            posed[static_cast<std::size_t>(i)] = m_bones[static_cast<std::size_t>(i)].get();
    // Bones that the pose does not cover, or whose object is gone, stay null in the list and keep
    // their rotation.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        SceneObject* o = posed[static_cast<std::size_t>(i)];
        if (!o)
            continue;
        const Quat& q = pose.rotations[static_cast<std::size_t>(i)];
        if (o->transform().localRotation() != q)
            o->transform().setLocalRotation(q);
    }
    const auto hips = static_cast<std::size_t>(boneIndex(HumanBodyBones::Hips));
    if (SceneObject* h = m_bones[hips].get(); h && pose.hasHipsOffset) {
        // The offset is added to the rest position, not to the present one, so it does not build
        // up over frames: a rest height of 0.95 with an offset of -0.1 gives 0.85 each time. A
        // pose without an offset leaves the hips where they were last put.
        const Vec3 p = m_restPositions[hips] + pose.hipsOffset;
        if (h->transform().localPosition() != p)
            h->transform().setLocalPosition(p);
    }
}

} // namespace torvel
