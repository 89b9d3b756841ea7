/*
 * Turns the scene's immovable colliders into boxes for the navigation build.
 * collectStaticGeometry() visits the objects, isStaticSolid() filters each collider, and
 * localBox() reduces it to a centre and size. The box stays in object space and is passed on with
 * the object's world matrix, so rotation and scale are not applied here.
 */
#include "platform/nav/StaticGeometry.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <limits>

namespace torvel {
namespace {

// The layer is a bit index into the mask: with mask 5 (binary 101), layers 0 and 2 pass and layer
// 1 does not.
bool isStaticSolid(const Collider& collider, std::uint32_t layerMask)
{
    const int layer = collider.object().layer();
    return collider.isActiveAndEnabled() && !collider.isTrigger && (layerMask >> layer & 1u) != 0 &&
           collider.attachedRigidbody() == nullptr;
}

// The collider's volume as a box (centre and full size) in its object's frame.
bool localBox(const Collider& collider, Vec3& center, Vec3& size)
{
    center = collider.center;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        size = box->size;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        size = Vec3(2.0f * sphere->radius);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // Radius 0.5 and height 2 give 1 by 2 by 1 along y; a height of 0.5 is raised to the
        // diameter, giving a cube of edge 1.
        size = Vec3(2.0f * capsule->radius);
        size[std::clamp(capsule->direction, 0, 2)] = std::max(capsule->height, 2.0f * capsule->radius);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        // Without vertices the bounds below would stay inverted, with min above max.
        if (mesh->vertices.empty())
            return false;
        Vec3 min(std::numeric_limits<float>::max());
        Vec3 max(std::numeric_limits<float>::lowest());
        for (const Vec3& v : mesh->vertices) {
            min = glm::min(min, v);
            max = glm::max(max, v);
        }
        // Vertices are relative to the collider's centre, hence the addition: centre x 1 with
        // vertices from 0 to 4 gives centre 3, size 4.
        center += (min + max) * 0.5f;
        size = max - min;
    } else {
        return false;  // wheels and other non-volumes
    }
    return true;
}

} // namespace

NavGeometry collectStaticGeometry(Scene& scene, std::uint32_t layerMask)
{
    NavGeometry geometry;
    scene.visitAll(
        [&](SceneObject& object) {
            for (Collider* collider : object.getComponents<Collider>()) {
                Vec3 center;
                Vec3 size;
                if (isStaticSolid(*collider, layerMask) && localBox(*collider, center, size))
                    geometry.addBox(object.transform().localToWorld(), center, size);
            }
            return true;
        },
        false);
    return geometry;
}

} // namespace torvel
