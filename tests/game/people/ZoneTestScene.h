#pragma once
// A trigger volume at the origin and visitors that walk in and out of it: each
// visitor is a root object (named and tagged as the test says) whose child
// "Body" carries a small kinematic ball, so the trigger sees a collider whose
// root is the visitor, as it sees the player's body or a car's.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <string>

namespace torvel::test {

class ZoneTestScene {
public:
    static constexpr float kOutside = 20.0f;

    TestWorld world;
    SceneObject& zone = makeZone();

    SceneObject& visitor(const std::string& name, const std::string& tag)
    {
        SceneObject& root = world.scene.createObject(name);
        root.setTag(tag);
        root.transform().setPosition({kOutside, 0, 0});
        SceneObject& body = world.scene.createObject("Body", &root);
        body.addComponent<SphereCollider>().radius = 0.25f;
        body.addComponent<RigidBody>().isKinematic = true;
        return root;
    }
    void enter(SceneObject& v) { moveTo(v, {0, 0, 0}); }
    void leave(SceneObject& v) { moveTo(v, {kOutside, 0, 0}); }

private:
    SceneObject& makeZone()
    {
        SceneObject& z = world.scene.createObject("Zone");
        auto& box = z.addComponent<BoxCollider>();
        box.size = {4, 4, 4};
        box.isTrigger = true;
        return z;
    }
    void moveTo(SceneObject& v, const Vec3& at)
    {
        v.transform().setPosition(at);
        world.frames(2);
    }
};

} // namespace torvel::test
