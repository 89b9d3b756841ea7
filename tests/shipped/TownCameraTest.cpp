// The follow camera in the town as it ships: wherever the player stands (under
// the gym's canopy, with the back to a shop, by the school-yard fence, under
// the station's shelter) the camera ends outside every building, with nothing
// solid between it and the player, and never inside the player's body; under
// a canopy, awning or shelter roof it stays below the roof, however steeply
// it looks down; a townsperson who walks into the camera is not drawn until
// out of reach.
#include "game/player/MyCameraController.h"
#include "platform/anim/BodySegment.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ObjectPool.h"
#include "support/FrameSteps.h"
#include "support/ShippedTown.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kTownFrame;

struct CameraSpot {
    const char* name;
    Vec3 player;
    float yaw;  // degrees; the camera sits behind the player along this heading
    float pitch;
    const char* roof = nullptr;  // the roof the player stands under, when the camera must stay below it
};

const CameraSpot kCameraSpots[] = {
    {"under the gym canopy, back to the hall", {-22.5f, 0.05f, -25.0f}, 90.0f, 10.0f, "Gym/Canopy"},
    {"under the gym canopy, looking up", {-22.5f, 0.05f, -25.0f}, 0.0f, 60.0f, "Gym/Canopy"},
    {"back to the bakery under its awning", {9.3f, 0.05f, -38.0f}, -90.0f, 10.0f, "Shops/ShopBakery/Awning"},
    {"in the yard by the street fence", {-13.0f, 0.05f, 14.0f}, -90.0f, -15.0f},
    {"under the station shelter", {75.0f, 0.45f, -100.0f}, 90.0f, 30.0f, "Railway/StationSouth/ShelterRoof"},
    {"on the open street", {0.0f, 0.05f, 0.0f}, 0.0f, 10.0f},
    {"under the bakery awning, looking up", {9.3f, 0.05f, -38.0f}, 0.0f, 50.0f, "Shops/ShopBakery/Awning"},
    {"under the station shelter, looking up", {75.0f, 0.45f, -100.0f}, 0.0f, 70.0f,
     "Railway/StationSouth/ShelterRoof"},
    {"under the north station shelter, looking up", {75.0f, 0.45f, 100.0f}, 180.0f, 80.0f,
     "Railway/StationNorth/ShelterRoof"},
};

void PrintTo(const CameraSpot& spot, std::ostream* os) { *os << spot.name; }

class TownCamera : public testing::TestWithParam<CameraSpot> {
protected:
    void SetUp() override { m_scene = test::openShippedTown().scene; }

    SceneObject& body() const { return *m_scene->findPath("Player/Body"); }
    SceneObject& camera() const { return *m_scene->findPath("MainCamera"); }
    MyCameraController& orbit() const { return *camera().getComponent<MyCameraController>(); }

    void standAt(const CameraSpot& spot)
    {
        body().getComponent<RigidBody>()->movePosition(spot.player);
        orbit().x = spot.yaw;
        orbit().y = spot.pitch;
        m_scene->runSeconds(1.5f, kTownFrame);
    }

    bool playerIsDrawn() const
    {
        for (BodySegment* s : m_scene->findPath("Player")->getComponentsInChildren<BodySegment>())
            if (s->isShown())
                return true;
        return false;
    }

    // Everything that stands still: the town's buildings, fences, roofs and ground.
    std::uint32_t solidTown() const
    {
        std::uint32_t mask = LayerMask::kAll;
        for (const char* moving : {"Person", "PersonPuppet", "PersonSight", "PersonFist", "Player", "PlayerPuppet",
                                   "PlayerFist", "PlayerTalk", "Prop", "Vehicle"})
            mask &= ~LayerMask::bit(m_scene->layerIndex(moving));
        return mask;
    }

    // Height of the roof's underside, from its collider.
    float undersideOf(const char* roofPath) const
    {
        SceneObject* roof = m_scene->findPath(roofPath);
        const BoxCollider* box = roof ? roof->getComponent<BoxCollider>() : nullptr;
        EXPECT_NE(box, nullptr) << roofPath << " has no collider to stop the camera";
        if (!box)
            return 0.0f;
        return roof->transform().position().y + box->center.y - box->size.y * 0.5f;
    }

    std::shared_ptr<Scene> m_scene;
};

TEST_P(TownCamera, EndsOutsideBuildingsWithAClearViewOfThePlayer)
{
    const CameraSpot& spot = GetParam();
    standAt(spot);
    PhysicsWorld& physics = PhysicsWorld::of(*m_scene);
    const Vec3 eye = camera().transform().position();
    const Vec3 head = body().transform().position() + Vec3(0, 1.0f, 0);
    EXPECT_TRUE(physics.overlapSphere(eye, 0.05f, solidTown()).empty()) << spot.name << ": inside something solid";
    const Vec3 toHead = head - eye;
    EXPECT_FALSE(physics.raycast(eye, glm::normalize(toHead), glm::length(toHead), solidTown()))
        << spot.name << ": a wall between camera and player";
    const bool playerDrawn = playerIsDrawn();
    EXPECT_TRUE(glm::length(toHead) > 0.5f || !playerDrawn) << spot.name << ": inside the player's head";
    EXPECT_LT(glm::length(toHead), 8.0f) << spot.name << ": too far behind to follow a fight";
    if (spot.roof) {
        EXPECT_LT(eye.y, undersideOf(spot.roof)) << spot.name << ": the camera rose through the roof";
    }
}

INSTANTIATE_TEST_SUITE_P(Spots, TownCamera, testing::ValuesIn(kCameraSpots),
                         [](const testing::TestParamInfo<CameraSpot>& info) { return "Spot" + std::to_string(info.index); });

TEST_F(TownCamera, APersonInsideTheCameraIsNotDrawnUntilOutOfReach)
{
    standAt(kCameraSpots[5]);
    SceneObject* model = m_scene->findPath("PersonTemplates/TemplateStudentNormal");
    ASSERT_NE(model, nullptr);
    SceneObject& person = ObjectPool::of(*m_scene).spawn(*model, Vec3(0, 0, 30), Quat(1, 0, 0, 0));
    m_scene->runSeconds(0.3f, kTownFrame);
    auto drawn = [&] {
        for (BodySegment* s : person.getComponentsInChildren<BodySegment>())
            if (s->isShown())
                return true;
        return false;
    };
    ASSERT_TRUE(drawn());
    const Vec3 eye = camera().transform().position();
    person.child(0)->getComponent<RigidBody>()->movePosition(Vec3(eye.x, 0.05f, eye.z));
    m_scene->runSeconds(0.1f, kTownFrame);
    EXPECT_FALSE(drawn()) << "a person standing in the camera fills the screen";
    person.child(0)->getComponent<RigidBody>()->movePosition(Vec3(eye.x + 6.0f, 0.05f, eye.z));
    m_scene->runSeconds(0.3f, kTownFrame);
    EXPECT_TRUE(drawn());
}

} // namespace
} // namespace torvel
