#pragma once
// The humanoid skeleton of one character: builds its bones as named child
// objects (Hips, Spine, ... RightFoot) from a rig asset, each with a child
// "Segment" that carries the BodySegment the renderer draws, and applies poses
// from the Animator to the bones' local rotations. A copy made by the object
// pool already has the bones; the rig then adopts them by name instead of
// building a second set. Hooks: created (builds or adopts).
#include "platform/anim/AnimAssetRef.h"
#include "platform/anim/Pose.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>

namespace torvel {

class HumanoidRig final : public Component {
public:
    static constexpr const char* kSegmentName = "Segment";
    static constexpr const char* kDefaultRig = "Humanoid";

    RigRef rig{kDefaultRig, nullptr};  // designer field: the rig's name in anim/
    bool showBody = true;              // make the body segments
    Vec4 skinColor{0.96f, 0.80f, 0.69f, 1.0f};
    Vec4 hairColor{0.12f, 0.09f, 0.07f, 1.0f};
    Vec4 shirtColor{0.93f, 0.93f, 0.95f, 1.0f};
    Vec4 pantsColor{0.15f, 0.18f, 0.32f, 1.0f};
    Vec4 shoesColor{0.10f, 0.10f, 0.10f, 1.0f};
    // Generated textures the shirt and trouser segments sample; "" is plain.
    std::string shirtTexture;
    std::string pantsTexture;

    // Builds the bones (or adopts those already there). Runs from created; code
    // that adds the component to an object outside a frame may call it again
    // after changing the fields, which only recolours and re-adopts.
    void build();
    bool isBuilt() const { return m_built; }

    Transform* bone(HumanBodyBones b) const;
    SceneObject* boneObject(HumanBodyBones b) const;
    void applyPose(const Pose& pose);

protected:
    void created() override;

private:
    const RigDefinition* definition();
    SceneObject& boneFor(const RigBoneDef& def, SceneObject& parent);
    void segmentFor(const RigBoneDef& def, SceneObject& boneObject);
    Vec4 colorOf(const std::string& material) const;
    const std::string& textureOf(const std::string& material) const;

    std::array<Ref<SceneObject>, kHumanBoneCount> m_bones{};
    std::array<Vec3, kHumanBoneCount> m_restPositions{};
    bool m_built = false;
};

} // namespace torvel
