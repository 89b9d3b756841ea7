/*
 * Turns a limb's visible objects into loose baked pieces that move as one rigid body. Make walks
 * the drawn parts in list order; each part that is shown and can be baked becomes a painted piece
 * with a collider, and its source is then hidden. When the chain is complete, collisions with the
 * owner are switched off and the container is scheduled for removal.
 */
#include "game/dismember/LimbCopy.h"

#include "platform/anim/BodySegment.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SegmentMesh.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

// Tests BodySegment before MeshRenderer, the same order as paintLimbCopyPiece, so mesh and colour
// come from the same component. A null result makes Make skip the part and leave it showing.
std::shared_ptr<Mesh> bakeLimbCopyPart(const SceneObject& drawn)
{
    if (const BodySegment* segment = drawn.getComponent<BodySegment>())
        return bakeSegmentMesh(*segment);
    if (const MeshRenderer* renderer = drawn.getComponent<MeshRenderer>())
        return renderer->bakeMesh();
    return nullptr;
}

void paintLimbCopyPiece(MeshRenderer& piece, const SceneObject& drawn)
{
    if (const BodySegment* segment = drawn.getComponent<BodySegment>()) {
        piece.color = segment->color;
        return;
    }
    if (const MeshRenderer* renderer = drawn.getComponent<MeshRenderer>()) {
        piece.material = renderer->material;
        piece.color = renderer->color;
    }
}

} // namespace

// An empty list, or one whose parts are all skipped, still creates the container and schedules its
// removal; the result is then null.
RigidBody* LimbCopy::Make(const Transform& at, const std::vector<Ref<SceneObject>>& drawn, float mass, float lifetime)
{
    Scene& scene = at.object().scene();
    SceneObject& container = scene.createObject(kContainerName);
    container.setTag(kPartsTag);
    container.transform().setPositionAndRotation(at.position(), at.rotation());
    SceneObject* nextParent = &container;
    RigidBody* body = nullptr;
    for (const Ref<SceneObject>& ref : drawn) {
        SceneObject* source = ref.get();
        if (!source || !IsShown(*source))
            continue;
        const std::shared_ptr<Mesh> baked = bakeLimbCopyPart(*source);
        if (!baked)
            continue;
        // Placed under its parent before any component, so that its collider
        // joins the first piece's body from the start.
        SceneObject& piece = scene.createObject(source->name(), nextParent);
        piece.setTag(kPartsTag);
        piece.transform().setPositionAndRotation(source->transform().position(), source->transform().rotation());
        piece.transform().setLocalScale(Vec3(1.0f));
        // Only the first copied piece gets a body, so mass is that of the whole copy and not of
        // each piece.
        if (!body) {
            body = &piece.addComponent<RigidBody>();
            body->setMass(mass);
        }
        auto& renderer = piece.addComponent<MeshRenderer>();
        renderer.setMesh(baked);
        paintLimbCopyPiece(renderer, *source);
        AddCollider(piece, *baked);
        // Parts A, B and C end up as container > A > B > C, which puts B and C below the object
        // that holds the body.
        nextParent = &piece;
        Show(*source, false);
    }
    // Has to follow the loop, because IgnoreOwner collects the colliders that exist when it is
    // called.
    IgnoreOwner(container, *at.object().root());
    scene.removeAfter(container, lifetime);
    return body;
}

// The copy is made inside its owner's body volume and muscles: pushed out of
// them, it would shoot off at many metres a second instead of falling.
void LimbCopy::IgnoreOwner(SceneObject& copy, SceneObject& owner)
{
    PhysicsWorld& world = PhysicsWorld::of(copy.scene());
    const std::vector<Collider*> own = owner.getComponentsInChildren<Collider>(true);
    for (Collider* piece : copy.getComponentsInChildren<Collider>(true))
        for (Collider* other : own)
            world.ignoreCollision(*piece, *other);
}

// A mesh of 682 triangles has 2046 indices and gets the hull; one of 683 has 2049 and gets the
// box.
void LimbCopy::AddCollider(SceneObject& piece, const Mesh& baked)
{
    if (baked.indices().size() < kMeshColliderIndexLimit) {
        auto& hull = piece.addComponent<MeshCollider>();
        std::vector<Vec3> points;
        points.reserve(baked.vertices().size());
        for (const MeshVertex& v : baked.vertices())
            points.push_back(v.position);
        hull.inflateMesh = true;
        hull.skinWidth = kSkinWidth;
        hull.setMesh(std::move(points));
        return;
    }
    // The whole bounds: half of them would leave the piece sunk halfway into the ground.
    auto& box = piece.addComponent<BoxCollider>();
    box.center = baked.boundsCenter();
    box.size = baked.boundsSize();
}

bool LimbCopy::IsShown(const SceneObject& drawn)
{
    if (const MeshRenderer* renderer = drawn.getComponent<MeshRenderer>())
        return renderer->visible && drawn.activeSelf();
    return drawn.activeSelf();
}

// With a renderer only the renderer is switched and the object's active flag stays as it was;
// IsShown reads both.
void LimbCopy::Show(SceneObject& drawn, bool on)
{
    if (MeshRenderer* renderer = drawn.getComponent<MeshRenderer>()) {
        renderer->show(on);
        return;
    }
    drawn.setActive(on);
}

} // namespace torvel
