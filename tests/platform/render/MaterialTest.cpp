/*
 * Covers materials as property bags tied to a shader, first in memory and then as fields read from
 * scene JSON. The in-memory cases blend, copy and compare materials built by hand. The fixture
 * wraps a fields object in a one-object scene document, runs it through SceneLoader and hands back
 * the object, so the later cases see what a component really receives.
 */
#include "platform/render/Material.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace MaterialProperty;

// The shader lookup is dereferenced unchecked, so the procedural sky shader must be registered
// under its name.
Material sky(float exposure, const Vec4& tint)
{
    Material m(*Shader::find(kProceduralSkyShader));
    m.setFloat(kExposure, exposure);
    m.setColor(kSkyTint, tint);
    return m;
}

TEST(ShaderTest, ProceduralSkyIsFoundByNameWithItsProperties)
{
    const Shader* shader = Shader::find("Skybox/Procedural");
    ASSERT_NE(shader, nullptr);
    const Material m(*shader);
    EXPECT_EQ(m.kind(), ShaderKind::ProceduralSky);
    for (const char* name : {kSunSize, kAtmosphereThickness, kExposure})
        EXPECT_TRUE(m.hasFloat(name)) << name;
    for (const char* name : {kSkyTint, kGroundColor})
        EXPECT_TRUE(m.hasColor(name)) << name;
    EXPECT_EQ(Shader::find("Skybox/Nonexistent"), nullptr);
}

TEST(MaterialTest, LerpMixesColoursAndNumbersAtTheFraction)
{
    Material m = sky(0.0f, Vec4(0.0f));
    // Exposure is 1 + (3 - 1) · 0.25 = 1.5. The receiver's own exposure of 0 must not enter the
    // mix.
    m.lerp(sky(1.0f, Vec4(0.0f)), sky(3.0f, Vec4(1.0f)), 0.25f);
    EXPECT_FLOAT_EQ(m.floatValue(kExposure), 1.5f);
    EXPECT_FLOAT_EQ(m.color(kSkyTint).g, 0.25f);
}

TEST(MaterialTest, LerpFromItselfClosesTheGapByTheFraction)
{
    // The zone drift: current = lerp(current, target, t) every frame.
    Material current = sky(1.0f, Vec4(0.0f));
    const Material target = sky(2.0f, Vec4(1.0f));
    // The receiver is also the start value, so lerp has to read a property before overwriting it.
    // Two halvings of the gap go 1 → 1.5 → 1.75.
    current.lerp(current, target, 0.5f);
    current.lerp(current, target, 0.5f);
    EXPECT_FLOAT_EQ(current.floatValue(kExposure), 1.75f);
    current.lerp(current, target, 0.0f);
    EXPECT_FLOAT_EQ(current.floatValue(kExposure), 1.75f) << "fraction 0 changes nothing";
}

TEST(MaterialTest, PropertyOnOneSideOnlyIsTakenWithoutAJump)
{
    Material from;
    Material to;
    to.setFloat("_Glow", 4.0f);
    Material m;
    m.setFloat("_Own", 7.0f);
    // _Glow has no partner to blend with, so it arrives whole as 4 even at fraction 0.1, not as
    // 0.4.
    m.lerp(from, to, 0.1f);
    EXPECT_FLOAT_EQ(m.floatValue("_Glow"), 4.0f);
    EXPECT_FLOAT_EQ(m.floatValue("_Own"), 7.0f) << "a property neither side names stays";
}

TEST(MaterialTest, TexturesSwitchOnlyAtTheEnd)
{
    Material from;
    from.setTexture("_DecalTex", "clean");
    Material to;
    to.setTexture("_DecalTex", "bloody");
    Material m;
    // Texture names can't be mixed: at 0.9 the start's texture still holds, and only at 1 does the
    // target's take over.
    m.lerp(from, to, 0.9f);
    EXPECT_EQ(m.texture("_DecalTex"), "clean");
    m.lerp(from, to, 1.0f);
    EXPECT_EQ(m.texture("_DecalTex"), "bloody");
}

TEST(MaterialTest, CopyPropertiesKeepsTheShaderAndTakesEverythingElse)
{
    Material working(*Shader::find(kProceduralSkyShader));
    Material source = sky(0.7f, Vec4(0.1f, 0.2f, 0.3f, 1.0f));
    source.setTexture("_MainTex", "clouds");
    working.copyPropertiesFrom(source);
    // Equality can hold here because both already use the same shader. The Standard material below
    // takes the exposure but keeps its own shader name.
    EXPECT_EQ(working, source);
    Material lit;
    lit.copyPropertiesFrom(source);
    EXPECT_EQ(lit.shaderName(), "Standard");
    EXPECT_FLOAT_EQ(lit.floatValue(kExposure), 0.7f);
}

TEST(MaterialTest, CopiesAreIndependent)
{
    Material a;
    Material b = a;
    b.setMainColor(Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(a.mainColor(), Vec4(1.0f));
}

class MaterialFieldTest : public ::testing::Test {
protected:
    // The found object is dereferenced unchecked, which relies on the load having created "Thing".
    // It belongs to m_scene and is valid as long as it stays there.
    SceneObject& load(const nlohmann::json& fields, const char* type = "MeshRenderer")
    {
        nlohmann::json doc = {{"objects", {{{"name", "Thing"}, {"components", {{{"type", type}, {"fields", fields}}}}}}}};
        SceneLoader(".").loadInto(m_scene, doc, "test.json");
        return *m_scene.find("Thing");
    }
    Scene m_scene;
};

TEST_F(MaterialFieldTest, InlineMaterialStartsFromItsShader)
{
    auto& renderer = *load({{"material", {{"shader", "Skybox/Procedural"}, {"floats", {{"_Exposure", 2.0}}},
                                          {"textures", {{"_MainTex", "grass"}}}}}})
                          .getComponent<MeshRenderer>();
    EXPECT_EQ(renderer.material.kind(), ShaderKind::ProceduralSky);
    EXPECT_FLOAT_EQ(renderer.material.floatValue(kExposure), 2.0f);
    // The JSON names no sky tint, so it must come from the shader's own properties, while the
    // exposure given there replaces the shader's.
    EXPECT_TRUE(renderer.material.hasColor(kSkyTint));
    EXPECT_EQ(renderer.material.texture("_MainTex"), "grass");
}

TEST_F(MaterialFieldTest, NamedMaterialComesFromTheLibrary)
{
    auto& settings = *load({{"skybox", "Default-Skybox"}}, "RenderSettings").getComponent<RenderSettings>();
    EXPECT_EQ(settings.skybox.shaderName(), kProceduralSkyShader);
}

TEST_F(MaterialFieldTest, BadMaterialsAreLoadErrorsNamingTheField)
{
    // In order: a name the library lacks, an unknown shader, a colour with two components, and a
    // number where a name or an object belongs.
    const std::vector<nlohmann::json> bad{
        "NoSuchMaterial",
        {{"shader", "Nope/Shader"}},
        {{"colors", {{"_Color", {1, 0}}}}},
        42,
    };
    for (const auto& material : bad) {
        // A new scene for each case, so nothing from a failed load carries over to the next.
        Scene scene;
        nlohmann::json doc = {
            {"objects",
             {{{"name", "Thing"}, {"components", {{{"type", "MeshRenderer"}, {"fields", {{"material", material}}}}}}}}}};
        try {
            SceneLoader(".").loadInto(scene, doc, "test.json");
            // Reached only if the load did not throw. Just LoadError is caught, so any other
            // exception also fails the test.
            ADD_FAILURE() << "accepted " << material.dump();
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("material"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace torvel
