// Draws tiny scenes through the real GL backend and reads the picture back.
// Needs a display: run the suite under `xvfb-run -a`; without one the cases skip.
#include "platform/anim/BodySegment.h"
#include "platform/app/Screenshot.h"
#include "platform/app/Window.h"
#include "platform/app/WindowedLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/TexturePainter.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace torvel {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

enum class Hue { Red, Green, Blue, Yellow, Other };

// The order matters: a strong orange such as (255, 200, 20) passes the red test before the yellow
// one is reached. The box's red and the segment's yellow differ in green: (242, 217, 26) fails red
// because 242 is not above 217 + 40. White and grey have no leading channel and end as Other.
Hue hueOf(const Rgba& p)
{
    const int r = p.r, g = p.g, b = p.b;
    if (r > g + 40 && r > b + 40)
        return Hue::Red;
    if (g > r + 40 && g > b + 40)
        return Hue::Green;
    if (b > r + 30 && b > g)
        return Hue::Blue;
    if (r > b + 60 && g > b + 60)
        return Hue::Yellow;
    return Hue::Other;
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the cases can
        // use the window and m_renderer without checking them.
        if (!Window::displayAvailable())
            GTEST_SKIP() << "no display; run the suite under xvfb-run -a";
        WindowSettings settings;
        settings.title = "render test";
        settings.width = kWidth;
        settings.height = kHeight;
        settings.resizable = false;
        m_window = Window::open(settings);
        ASSERT_TRUE(m_window);
        m_renderer = &installRenderer(m_scene, *m_window);
        ASSERT_TRUE(m_renderer->ready());
        buildTown();
    }

    // Sky above, a green ground below, a red box straight ahead and a yellow
    // body segment to the right of it.
    void buildTown()
    {
        // The camera looks along +z. Its 5° tilt lowers the line of sight by 10 · tan 5° ≈ 0.9
        // over the 10 m to the box, from height 2 to about 1.1, close to the box's centre at 1.
        SceneObject& camera = m_scene.createObject("Main Camera");
        camera.transform().setPosition({0.0f, 2.0f, -10.0f});
        camera.transform().setRotation(quatFromEulerDegrees({5.0f, 0.0f, 0.0f}));
        camera.addComponent<Camera>().isMain = true;
        SceneObject& sun = m_scene.createObject("Sun");
        sun.transform().setRotation(quatFromEulerDegrees({50.0f, -30.0f, 0.0f}));
        sun.addComponent<Light>();
        m_settings = &m_scene.createObject("Environment").addComponent<RenderSettings>();
        SceneObject& ground = m_scene.createObject("Ground");
        auto& plane = ground.addComponent<MeshRenderer>();
        plane.mesh = "plane";
        plane.size = {200.0f, 1.0f, 200.0f};
        plane.color = {0.2f, 0.8f, 0.2f, 1.0f};
        SceneObject& box = m_scene.createObject("Box");
        box.transform().setPosition({0.0f, 1.0f, 0.0f});
        m_box = &box.addComponent<MeshRenderer>();
        m_box->size = Vec3(2.0f);
        m_box->color = {0.9f, 0.1f, 0.1f, 1.0f};
        SceneObject& person = m_scene.createObject("Person");
        person.transform().setPosition({4.0f, 1.0f, 0.0f});
        auto& body = person.addComponent<BodySegment>();
        body.shape = "capsule";
        body.size = {1.0f, 2.0f, 1.0f};
        body.color = {0.95f, 0.85f, 0.1f, 1.0f};
    }

    // A crowd of body segments left of the box, alternately red and yellow.
    void addCrowd(int people)
    {
        // Six to a row, x from -4 to -6, with a new row every 0.5 m in z. Six is even, so i % 2
        // gives each column a single colour. Height 1 with the centre at 0.5 stands them on the
        // ground.
        for (int i = 0; i < people; ++i) {
            SceneObject& person = m_scene.createObject("Crowd" + std::to_string(i));
            person.transform().setPosition({-4.0f - 0.4f * float(i % 6), 0.5f, -2.0f + 0.5f * float(i / 6)});
            auto& body = person.addComponent<BodySegment>();
            body.shape = "capsule";
            body.size = {0.3f, 1.0f, 0.3f};
            body.color = i % 2 ? Vec4(0.95f, 0.85f, 0.1f, 1.0f) : Vec4(0.9f, 0.1f, 0.1f, 1.0f);
        }
    }

    // Running the scene also draws it, so the pixels are read straight afterwards.
    // m_renderer->lastStats() then describes the same frame as the returned image.
    Image frame()
    {
        m_scene.runFrame(0.02f);
        return readFramebuffer();
    }

    Scene m_scene;
    std::unique_ptr<Window> m_window;
    GlRenderer* m_renderer = nullptr;
    // Both point at components that buildTown adds to objects in m_scene, and are null before
    // that.
    RenderSettings* m_settings = nullptr;
    MeshRenderer* m_box = nullptr;
};

TEST_F(GlRendererTest, SkyGroundBoxAndBodyShowWhereTheyStand)
{
    const Image image = frame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // Row 0 is the top of the picture. The samples keep 5 pixels away from the edges, and the box
    // is sampled 10 rows below the middle.
    EXPECT_EQ(hueOf(image.at(kWidth / 2, 5)), Hue::Blue) << "sky at the top";
    EXPECT_EQ(hueOf(image.at(kWidth / 2, kHeight - 5)), Hue::Green) << "ground at the bottom";
    EXPECT_EQ(hueOf(image.at(kWidth / 2, kHeight / 2 + 10)), Hue::Red) << "box in the middle";
    int yellowRight = 0;
    int yellowLeft = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (hueOf(image.at(x, y)) == Hue::Yellow)
                ++(x > kWidth / 2 ? yellowRight : yellowLeft);
    EXPECT_GT(yellowRight, 20) << "the body stands to the camera's right (+x)";
    EXPECT_EQ(yellowLeft, 0);
}

// The right and bottom edges are excluded. Nothing is clamped, so the rectangle must lie within
// the image.
int countHue(const Image& image, Hue hue, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += hueOf(image.at(x, y)) == hue ? 1 : 0;
    return n;
}

TEST_F(GlRendererTest, CrowdOfSegmentsGoesOutInOneCallPerPassWithEachOnesColour)
{
    // Stats describe the latest frame only, so the baseline has to be drawn and copied before the
    // crowd is added.
    frame();
    const RenderStats alone = m_renderer->lastStats();
    addCrowd(60);
    const Image image = frame();
    const RenderStats crowded = m_renderer->lastStats();
    // All the segments share one shape and differ only in size and colour. Those travel with the
    // instance, so 60 more people may add at most one call in each of the two passes.
    EXPECT_LE(crowded.drawCalls, alone.drawCalls + 2) << "one batch for the camera, one for the shadows";
    // 60 people counted twice, once for the camera and once for the shadow map.
    EXPECT_GE(crowded.instances, alone.instances + 120);
    EXPECT_GT(crowded.triangles, alone.triangles);
    EXPECT_GT(countHue(image, Hue::Red, 0, 0, kWidth / 3, kHeight), 20);
    EXPECT_GT(countHue(image, Hue::Yellow, 0, 0, kWidth / 3, kHeight), 20);
}

TEST_F(GlRendererTest, ThingsBehindTheCameraAreNotDrawn)
{
    frame();
    const RenderStats before = m_renderer->lastStats();
    for (int i = 0; i < 10; ++i) {
        SceneObject& box = m_scene.createObject("Behind" + std::to_string(i));
        box.transform().setPosition({float(i), 1.0f, -20.0f});
        // The camera stands at z = -10 and looks towards +z, so these are out of its view. The
        // instance count covers the shadow pass as well, where they could still be counted if they
        // cast shadows.
        box.addComponent<MeshRenderer>().castShadows = false;
    }
    frame();
    EXPECT_EQ(m_renderer->lastStats().instances, before.instances);
}

// Red bands on white, two to a copy: whichever slot names it, the white box
// shows both.
TEST_F(GlRendererTest, AlbedoAndDecalSlotsAreSampled)
{
    TextureLibrary::instance().add(
        "gl_renderer_test_bands",
        TexturePainter::paint(nlohmann::json::parse(R"({"size": 32, "tileMetres": 2,
            "layers": [{"pattern": "stripes", "count": 2, "width": 0.5, "color": [0.9, 0.05, 0.05]}]})")));
    // The box starts out red, which would satisfy the red count with no texture sampled at all. On
    // white, red can come only from the bands.
    m_box->color = Vec4(1.0f);
    for (const char* slot : {MeshRenderer::kAlbedoSlot, MeshRenderer::kDecalSlot}) {
        // A fresh material for each slot, so the albedo set in the first round can't stand in for
        // the decal in the second.
        m_box->material = Material();
        m_box->material.setTexture(slot, "gl_renderer_test_bands");
        const Image image = frame();
        // A patch of 24 by 20 pixels within the box's face, so sky and ground don't add to the
        // Other count.
        const int left = kWidth / 2 - 12, top = kHeight / 2, right = kWidth / 2 + 12, bottom = kHeight / 2 + 20;
        EXPECT_GT(countHue(image, Hue::Red, left, top, right, bottom), 30) << slot;
        EXPECT_GT(countHue(image, Hue::Other, left, top, right, bottom), 30) << slot << ": white bands";
    }
}

TEST_F(GlRendererTest, HiddenRendererIsNotDrawn)
{
    m_box->show(false);
    const Image image = frame();
    // The pixel where the first case finds the box. Whatever lies behind may show there, so only
    // red is ruled out.
    EXPECT_NE(hueOf(image.at(kWidth / 2, kHeight / 2 + 10)), Hue::Red);
}

TEST_F(GlRendererTest, DenseFogTakesTheFogColour)
{
    m_settings->fog = true;
    m_settings->fogDensity = 1.0f;
    m_settings->fogColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // Near the bottom edge the ground is close to the camera, where fog has little depth to build
    // up. The plane's own colour has little red and blue, so values above 240 in all channels must
    // come from the fog.
    const Rgba ground = frame().at(kWidth / 2, kHeight - 5);
    EXPECT_GT(ground.r, 240);
    EXPECT_GT(ground.g, 240);
    EXPECT_GT(ground.b, 240);
}

// Ground pixels at least a third darker than in the reference picture, and
// how many of them lie left of the screen's middle.
struct Darkened {
    int count = 0;
    int left = 0;
};

// Only pixels that were green in the reference count, which leaves out box and sky. The ratio is
// tested in whole numbers: from 180, a green of 119 counts (357 < 360) and 120 does not. Both
// images must have the same size.
Darkened darkenedGround(const Image& reference, const Image& image)
{
    Darkened d;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (hueOf(reference.at(x, y)) == Hue::Green && image.at(x, y).g * 3 < reference.at(x, y).g * 2) {
                ++d.count;
                d.left += x < image.width / 2 ? 1 : 0;
            }
    return d;
}

TEST_F(GlRendererTest, SunCastsShadowsAwayFromItselfAsStrongAsItsShadowStrength)
{
    // The sun shines from behind the camera's right, so the box's shadow falls
    // to its left (the person, right of the middle, is taken away).
    m_scene.find("Person")->setActive(false);
    Light& sun = *m_scene.find("Sun")->getComponent<Light>();
    // The reference is drawn with shadows off but the sun still shining, so the comparison shows
    // the shadow's effect and not the ordinary shading.
    sun.shadows = false;
    const Image unshadowed = frame();
    sun.shadows = true;
    const Darkened full = darkenedGround(unshadowed, frame());
    EXPECT_GT(full.count, 20);
    // Also fails if any ground in the right half darkens, for instance by shadowing itself.
    EXPECT_EQ(full.left, full.count);
    // Shadows stay switched on, so strength alone must bring the picture back to the reference.
    sun.shadowStrength = 0.0f;
    EXPECT_EQ(darkenedGround(unshadowed, frame()).count, 0);
}

TEST_F(GlRendererTest, ScreenshotIsWrittenFromTheBackBuffer)
{
    m_scene.runFrame(0.02f);
    const auto file = std::filesystem::temp_directory_path() / "torvel_render_test.png";
    // A picture left by an earlier run would otherwise pass for the new one. An ASSERT failing
    // further down skips the removal at the end.
    std::filesystem::remove(file);
    ASSERT_TRUE(saveScreenshot(file.string()));
    // Signature, then IHDR with the window's size.
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // 8 bytes of signature and 25 of IHDR: length 4, type 4, data 13, checksum 4. The check also
    // keeps the indexing below in range.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[1], 'P');
    const auto be32 = [&](std::size_t at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    // Width follows the signature, the chunk length and the type: 8 + 4 + 4 = 16. PNG stores it
    // high byte first, so 160 reads as 0, 0, 0, 160.
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);
    std::filesystem::remove(file);
}

} // namespace
} // namespace torvel
