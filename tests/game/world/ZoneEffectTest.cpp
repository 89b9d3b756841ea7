// Zone ambience: the sun, fog and sky drift toward a zone's own and back,
// slowly at first and then closing fast; one set of drifts runs at a time,
// and only colliders of the zone's layer count.
#include "game/people/ZoneTestScene.h"
#include "game/world/ZoneEffect.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

constexpr int kZoneEffectPlayerLayer = 12;
const Vec4 kZoneEffectStartFog{0.5f, 0.5f, 0.5f, 1.0f};

Material zoneEffectSky(const Vec4& tint)
{
    Material sky(*Shader::find(kProceduralSkyShader));
    sky.setColor(MaterialProperty::kSkyTint, tint);
    return sky;
}

class ZoneEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.world.scene.setLayerName(kZoneEffectPlayerLayer, "Player");
        settings.fog = true;
        settings.fogDensity = 0.01f;
        settings.fogColor = kZoneEffectStartFog;
        settings.skybox = zoneEffectSky(Vec4(0.2f, 0.4f, 0.9f, 1.0f));
        sun.intensity = 1.0f;
        configure(first, Vec4(1, 0, 0, 1), 0.05f, 0.2f);
        t.world.frame();
    }

    // A zone whose alternate light is a child of it, shown at first.
    void configure(ZoneEffect& zone, const Vec4& fog, float density, float lightIntensity)
    {
        zone.TransTime = 50.0f;  // the fraction grows by the frame time: 50 frames of 0.02 s to reach 1
        zone.AltFogColor = fog;
        zone.AltFogDensity = density;
        zone.AlternateSky = zoneEffectSky(fog);
        SceneObject& lightObject = t.world.scene.createObject("AltLight", &zone.object());
        lightObject.transform().setRotation(quatFromEulerDegrees({10, 90, 0}));
        Light& light = lightObject.addComponent<Light>();
        light.intensity = lightIntensity;
        zone.AlternateLight = light.ref<Light>();
    }

    SceneObject& player(int layer = kZoneEffectPlayerLayer)
    {
        SceneObject& p = t.visitor("Player", "Player");
        p.child(0)->setLayer(layer);
        return p;
    }
    Vec4 skyTint() const { return settings.skybox.color(MaterialProperty::kSkyTint); }

    test::ZoneTestScene t;
    RenderSettings& settings = t.world.scene.createObject("Environment").addComponent<RenderSettings>();
    Light& sun = t.world.scene.createObject("Sun").addComponent<Light>();
    ZoneEffect& first = t.zone.addComponent<ZoneEffect>();
};

TEST_F(ZoneEffectTest, EnteringDriftsSlowlyAtFirstThenSettlesOnTheZonesValues)
{
    SceneObject& p = player();
    EXPECT_FALSE(first.AlternateLight->object().activeSelf()) << "the alternate light is switched off at start";
    p.transform().setPosition({0, 0, 0});
    t.world.frame();  // the trigger sees the player: the drifts' first step changes nothing
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.01f);
    float before = settings.fogDensity;
    t.world.frames(3);
    const float early = settings.fogDensity - before;
    before = settings.fogDensity;
    t.world.frames(3);
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(settings.fogDensity - before, 2.0f * early) << "each frame closes a growing share of the gap";

    t.world.frames(60);
    EXPECT_NEAR(settings.fogDensity, 0.05f, 1e-5f);
    EXPECT_NEAR(settings.fogColor.r, 1.0f, 1e-4f);
    EXPECT_NEAR(skyTint().r, 1.0f, 1e-4f);
    EXPECT_NEAR(sun.intensity, 0.2f, 1e-4f);
    const Vec3 turned = sun.transform().forward();
    const Vec3 wanted = first.AlternateLight->transform().forward();
    EXPECT_NEAR(glm::dot(turned, wanted), 1.0f, 1e-4f);
}

TEST_F(ZoneEffectTest, ASecondZoneTakesOverAndLeavingBothRestoresTheStart)
{
    SceneObject& secondObject = t.world.scene.createObject("ZoneB");
    secondObject.transform().setPosition({1.5f, 0, 0});
    auto& box = secondObject.addComponent<BoxCollider>();
    box.size = {4, 4, 4};
    box.isTrigger = true;
    ZoneEffect& second = secondObject.addComponent<ZoneEffect>();
    configure(second, Vec4(0, 1, 0, 1), 0.09f, 0.6f);
    t.world.frame();

    SceneObject& p = player();
    p.transform().setPosition({-1.5f, 0, 0});  // in the first zone only
    t.world.frames(10);
    p.transform().setPosition({1.0f, 0, 0});  // into the second, still in the first
    t.world.frames(80);
    EXPECT_NEAR(settings.fogDensity, 0.09f, 1e-5f) << "the first zone's drift was stopped";
    EXPECT_NEAR(settings.fogColor.g, 1.0f, 1e-4f);
    EXPECT_NEAR(sun.intensity, 0.6f, 1e-4f);

    t.leave(p);
    t.world.frames(80);
    EXPECT_NEAR(settings.fogDensity, 0.01f, 1e-5f);
    EXPECT_NEAR(settings.fogColor.r, kZoneEffectStartFog.r, 1e-4f);
    EXPECT_NEAR(skyTint().b, 0.9f, 1e-4f);
    EXPECT_NEAR(sun.intensity, 1.0f, 1e-4f);
}

TEST_F(ZoneEffectTest, CollidersOfOtherLayersChangeNothing)
{
    t.enter(player(0));
    t.world.frames(60);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.01f);
    EXPECT_FLOAT_EQ(sun.intensity, 1.0f);
    EXPECT_FLOAT_EQ(skyTint().b, 0.9f);
}

} // namespace
} // namespace torvel
