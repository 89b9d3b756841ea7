/*
 * Runs frames of a small street scene and inspects the draw list and counters the renderer service
 * keeps from the last one. The fixture adds the service and then loads the street from JSON. Tests
 * change scene objects first and call frame() afterwards, because the draw list reflects the scene
 * only as of the last frame run. Between them they cover what counts as shown, which camera is
 * active, where sun, fog and sky come from, and the order of transparent draws.
 */
#include "platform/render/NullRenderer.h"

#include "platform/anim/BodySegment.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// A street: the main camera, a car with its own camera (hidden until driven),
// a sun and a dim light, fog settings, a ground, a box, a hidden box and a
// person made of a body segment.
const char* const kStreet = R"({
  "objects": [
    {"name": "Main Camera", "position": [0, 2, -10],
     "components": [{"type": "Camera", "fields": {"isMain": true, "fieldOfView": 50}}]},
    {"name": "Car", "children": [
      {"name": "CarCamera", "active": false,
       "components": [{"type": "Camera", "fields": {"depth": 1, "clearFlags": "SolidColor"}}]}]},
    {"name": "Sun", "rotation": [50, 0, 0],
     "components": [{"type": "Light", "fields": {"intensity": 1.2, "color": [1, 0.9, 0.8, 1], "shadowStrength": 0.6}}]},
    {"name": "Lamp", "components": [{"type": "Light", "fields": {"intensity": 0.3}}]},
    {"name": "Environment", "components": [{"type": "RenderSettings",
      "fields": {"fog": true, "fogDensity": 0.02, "fogColor": [0.7, 0.7, 0.8, 1],
                 "skybox": {"shader": "Skybox/Procedural", "floats": {"_Exposure": 1.1}}}}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer",
      "fields": {"mesh": "plane", "size": [50, 1, 50], "color": [0.2, 0.7, 0.2, 1]}}]},
    {"name": "Box", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "fields": {"size": [2, 2, 2]}}]},
    {"name": "HiddenBox", "components": [{"type": "MeshRenderer", "fields": {"visible": false}}]},
    {"name": "Person", "position": [3, 1, 0],
     "components": [{"type": "BodySegment", "fields": {"shape": "capsule", "size": [0.5, 1.8, 0.5]}}]}
  ]
})";

class NullRendererTest : public ::testing::Test {
protected:
    NullRendererTest() : m_renderer(m_scene.addService<NullRenderer>())
    {
        SceneLoader(".").loadInto(m_scene, nlohmann::json::parse(kStreet), "street.json");
    }
    // Hands out a reference and not a snapshot, so a test that needs values from one frame must
    // copy them before it runs another.
    const DrawList& frame()
    {
        m_scene.runFrame(0.02f);
        return m_renderer.lastFrame();
    }

    // Declared before m_renderer, because members are initialised in declaration order and the
    // renderer reference comes from a service of this scene.
    Scene m_scene;
    NullRenderer& m_renderer;
};

// The person has no MeshRenderer, yet its body segment counts like one.
TEST_F(NullRendererTest, CountsShownRenderersAndBodySegments)
{
    frame();
    EXPECT_EQ(m_renderer.visibleRendererCount(), 3u) << "ground, box and person; not the hidden box";
    EXPECT_EQ(m_renderer.frameCount(), 1);
}

TEST_F(NullRendererTest, EveryWayOfHidingARendererHidesIt)
{
    const struct {
        const char* name;
        std::function<void(Scene&)> hide;
    } cases[] = {
        {"visible flag", [](Scene& s) { s.find("Box")->getComponent<MeshRenderer>()->show(false); }},
        {"component off", [](Scene& s) { s.find("Box")->getComponent<MeshRenderer>()->setEnabled(false); }},
        {"object off", [](Scene& s) { s.find("Box")->setActive(false); }},
        {"removed", [](Scene& s) { s.remove(*s.find("Box")); }},
    };
    // Each case loads its own street, so one way of hiding cannot add to another. Without the box,
    // the ground and the person remain, which makes 2.
    for (const auto& c : cases) {
        Scene scene;
        auto& renderer = scene.addService<NullRenderer>();
        SceneLoader(".").loadInto(scene, nlohmann::json::parse(kStreet), "street.json");
        c.hide(scene);
        scene.runFrame(0.02f);
        EXPECT_EQ(renderer.visibleRendererCount(), 2u) << c.name;
    }
}

// CarCamera has depth 1 and the main camera sets none, so the car's view wins while it is shown.
// The isMain flag decides only what Camera::main() returns, not which camera is active.
TEST_F(NullRendererTest, ShownCarCameraCoversTheMainCameraUntilHiddenAgain)
{
    frame();
    // Has to be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(m_renderer.activeCamera(), nullptr);
    EXPECT_EQ(m_renderer.activeCamera()->object().name(), "Main Camera");
    SceneObject& carCamera = *m_scene.findPath("Car/CarCamera");
    carCamera.setActive(true);
    frame();
    EXPECT_EQ(m_renderer.activeCamera()->object().name(), "CarCamera");
    EXPECT_EQ(Camera::main(m_scene)->object().name(), "Main Camera") << "the main camera stays the main one";
    carCamera.setActive(false);
    frame();
    EXPECT_EQ(m_renderer.activeCamera()->object().name(), "Main Camera");
}

// CarCamera is inactive in the street from the start, so hiding the main camera leaves none shown.
// Camera::main() also passes over a hidden camera instead of returning it.
TEST_F(NullRendererTest, NoShownCameraMeansNoActiveCamera)
{
    m_scene.find("Main Camera")->setActive(false);
    frame();
    EXPECT_EQ(m_renderer.activeCamera(), nullptr);
    EXPECT_EQ(Camera::main(m_scene), nullptr);
}

TEST_F(NullRendererTest, SunIsTheBrightestDirectionalLightUnlessTheSettingsNameOne)
{
    // The sun's light is its colour times its intensity, so the red part is 1 * 1.2 = 1.2.
    const DrawList& list = frame();
    ASSERT_TRUE(list.sun.present);
    EXPECT_NEAR(list.sun.light.x, 1.2f, 1e-5f);
    EXPECT_NEAR(list.sun.shadowStrength, 0.6f, 1e-5f);
    const Vec3 down = m_scene.find("Sun")->transform().forward();
    // A light shines along its object's forward axis, and a dot product of 1 between unit vectors
    // means the same direction.
    EXPECT_NEAR(glm::dot(list.sun.direction, down), 1.0f, 1e-5f);

    // A light named in the settings wins over a brighter one: the lamp's 0.3 replaces the sun's
    // 1.2.
    RenderSettings::find(m_scene)->sun = m_scene.find("Lamp")->getComponent<Light>()->ref<Light>();
    EXPECT_NEAR(frame().sun.light.x, 0.3f, 1e-5f);
}

TEST_F(NullRendererTest, FogAndSkyComeFromTheSettings)
{
    const Atmosphere& a = frame().atmosphere;
    EXPECT_TRUE(a.fog);
    EXPECT_FLOAT_EQ(a.fogDensity, 0.02f);
    // The shader name in the street's skybox has to map to this kind, and its _Exposure entry has
    // to be found under kExposure.
    EXPECT_EQ(a.sky.kind(), ShaderKind::ProceduralSky);
    EXPECT_FLOAT_EQ(a.sky.floatValue(MaterialProperty::kExposure), 1.1f);
}

TEST_F(NullRendererTest, TransparentThingsAreDrawnFarthestFirst)
{
    // Three see-through boxes and a puff of particles between them, mixed up in scene order.
    const float zs[] = {5.0f, 20.0f, 0.0f};
    for (float z : zs) {
        SceneObject& o = m_scene.createObject("Glass");
        o.transform().setPosition({0.0f, 1.0f, z});
        // The alpha of 0.5 is what puts these boxes among the transparent meshes. The street's own
        // meshes stay out, so the list holds exactly 3.
        o.addComponent<MeshRenderer>().color = {1.0f, 1.0f, 1.0f, 0.5f};
    }
    SceneObject& fx = m_scene.createObject("Puff");
    fx.transform().setPosition({0.0f, 1.0f, 10.0f});
    auto& puff = fx.addComponent<ParticleEffect>();
    // With no speed and a burst of one, a single particle stays at z 10 and its distance is known.
    // The effect starts without a play() call, because it plays on awake by default.
    puff.startSpeed = 0.0f;
    puff.burstCount = 1;
    const DrawList& list = frame();
    ASSERT_EQ(list.transparentMeshes.size(), 3u);
    ASSERT_EQ(list.billboards.size(), 1u);
    std::vector<float> distances;
    std::vector<TransparentDraw::Kind> kinds;
    // The main camera is the only one shown, so it is the last in the list. From its place at z
    // -10 the distances are about 30, 20, 15 and 10, for z 20, 10, 5 and 0.
    for (const TransparentDraw& t : list.backToFront(list.cameras.back())) {
        distances.push_back(t.distance);
        kinds.push_back(t.kind);
    }
    // Read from the back the distances must rise, which means they fall from the front. Equal
    // neighbours would pass too.
    EXPECT_TRUE(std::is_sorted(distances.rbegin(), distances.rend()));
    EXPECT_EQ(kinds[1], TransparentDraw::Kind::Billboard) << "the puff at z 10 sits between z 20 and z 5";
}

// An unknown mesh name takes the box out of the count, from 3 to 2, and the frame still runs to
// its end.
TEST_F(NullRendererTest, UnknownPrimitiveDrawsNothing)
{
    m_scene.find("Box")->getComponent<MeshRenderer>()->mesh = "teapot";
    frame();
    EXPECT_EQ(m_renderer.visibleRendererCount(), 2u);
}

} // namespace
} // namespace torvel
