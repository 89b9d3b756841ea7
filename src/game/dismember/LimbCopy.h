#pragma once
// The loose physical copy of a severed limb: the limb's drawn parts, each
// baked in its current pose into a piece with its own collider, chained under
// one container so that all move with the first piece's single rigid body.
// The copy passes through the character it came off.
// Pieces are tagged "HumanParts" (landing sounds, FallGround). The container
// goes after kLifetime seconds. A drawn part is an object with a BodySegment
// (the puppet rig) or a MeshRenderer; hidden parts are skipped and the copied
// ones hidden.
#include "platform/core/Ref.h"

#include <cstddef>
#include <vector>

namespace torvel {

class Mesh;
class RigidBody;
class SceneObject;
class Transform;

class LimbCopy {
public:
    static constexpr float kLifetime = 10.0f;
    static constexpr const char* kPartsTag = "HumanParts";
    static constexpr const char* kContainerName = "SeveredLimb";
    // Baked meshes with fewer triangle indices get a convex mesh collider, the
    // others a box: a severed piece stays cheap to simulate.
    static constexpr std::size_t kMeshColliderIndexLimit = 2048;
    static constexpr float kSkinWidth = 0.02f;

    // Builds the copy at `at` (the limb's drawn object), removed after
    // `lifetime` seconds, and returns the body of its first piece, or nothing
    // when every part was hidden already.
    static RigidBody* Make(const Transform& at, const std::vector<Ref<SceneObject>>& drawn, float mass,
                           float lifetime = kLifetime);
    static void AddCollider(SceneObject& piece, const Mesh& baked);
    // The copy passes through the character it came off.
    static void IgnoreOwner(SceneObject& copy, SceneObject& owner);

    static bool IsShown(const SceneObject& drawn);
    static void Show(SceneObject& drawn, bool on);
};

} // namespace torvel
