// The follow camera in the town as it ships: wherever the player stands (under
// the gym's canopy, with the back to a shop, by the school-yard fence, under
// the station's shelter) the camera ends outside every building, with nothing
// solid between it and the player, and never inside the player's body; a
// townsperson who walks into the camera is not drawn until out of reach.
#include "game/player/MyCameraController.h"
#include "platform/anim/BodySegment.h"
#include "platform/core/DataPaths.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneLoader.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kTownFrame;

struct CameraSpot {
    const char* name;
    Vec3 player;
    float yaw;  // degrees; the camera sits behind the player along this heading
    float pitch;
};

const CameraSpot kCameraSpots[] = {
    {"under the gym canopy, back to the hall", {-22.5f, 0.05f, -25.0f}, 90.0f, 10.0f},
    {"under the gym canopy, looking up", {-22.5f, 0.05f, -25.0f}, 0.0f, 60.0f},
    {"back to the bakery under its awning", {9.3f, 0.05f, -38.0f}, -90.0f, 10.0f},
    {"in the yard by the street fence", {-13.0f, 0.05f, 14.0f}, -90.0f, -15.0f},
    {"under the station shelter", {75.0f, 0.45f, -100.0f}, 90.0f, 30.0f},
    {"on the open street", {0.0f, 0.05f, 0.0f}, 0.0f, 10.0f},
};

void PrintTo(const CameraSpot& spot, std::ostream* os) { *os << spot.name; }

class TownCamera : public testing::TestWithParam<CameraSpot> {
protected:
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        SceneLoader loader(DataPaths::root());
        m_scene = loader.loadScene("main");
        m_scene->addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
        m_scene->runFrame(kTownFrame);
    }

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
