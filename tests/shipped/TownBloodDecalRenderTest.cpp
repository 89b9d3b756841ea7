// The player's blood, drawn: the shipped town in a real window, three
// townspeople knocked out by the player's fist, and the picture compared with
// the same frame drawn without the player's decal renderers. The blood must
// change pixels on the player, and before any knock-out it must change none.
// Skipped where no window can be opened.
#include "game/combat/BloodDecalManager.h"
#include "game/combat/DamageMessage.h"
#include "platform/app/Screenshot.h"
#include "platform/app/Window.h"
#include "platform/app/WindowedLoop.h"
#include "platform/core/DataPaths.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneLoader.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kTownFrame;

class TownBloodDecalRender : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Window::displayAvailable())
            GTEST_SKIP() << "no display to open a window on";
        WindowSettings settings;
        settings.width = 640;
        settings.height = 360;
        settings.resizable = false;
        m_window = Window::open(settings);
        ASSERT_TRUE(m_window);
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        m_scene = SceneLoader(DataPaths::root()).loadScene("main");
        m_renderer = &installRenderer(*m_scene, *m_window);
        ASSERT_TRUE(m_renderer->ready());
        m_scene->runSeconds(0.5f, kTownFrame);
    }

    // A copy of a town template behind the camera, felled by one blow of the
    // player's fist (20 times a health of 100 over).
    void knockOutATownsperson()
    {
        SceneObject* model = m_scene->findPath("PersonTemplates/TemplateStudentNormal");
        ASSERT_NE(model, nullptr);
        const Vec3 player = m_scene->findPath("Player/Body")->transform().position();
        SceneObject& person = ObjectPool::of(*m_scene).spawn(*model, player + Vec3(0, 0, -12), Quat(1, 0, 0, 0));
        m_scene->runSeconds(0.3f, kTownFrame);
        const Vec3 at = person.child(0)->transform().position() + Vec3(0, 1.2f, 0);
        person.sendMessage(DamageMessage::kApplyDamage,
                           DamageMessage::make(20.0f, at, HowAttackKind::Fist, m_scene->findPath("Player")->ref()));
        m_scene->runSeconds(0.2f, kTownFrame);
    }

    void showDecals(bool on)
    {
        for (const Ref<MeshRenderer>& decal : m_scene->findObjectOfType<BloodDecalManager>()->renderers)
            if (MeshRenderer* renderer = decal.get())
                renderer->show(on);
    }

    // Pixels the decals darken, drawing this very frame twice.
    int pixelsTheBloodChanges()
    {
        m_renderer->render(*m_scene);
        const Image withBlood = readFramebuffer();
        showDecals(false);
        m_renderer->render(*m_scene);
        const Image without = readFramebuffer();
        showDecals(true);
        int changed = 0;
        for (std::size_t i = 0; i < without.pixels.size(); ++i) {
            const Rgba& a = withBlood.pixels[i];
            const Rgba& b = without.pixels[i];
            changed += b.r + b.g + b.b > a.r + a.g + a.b + 20 && a.r > a.g + 20 ? 1 : 0;
        }
        return changed;
    }

    std::unique_ptr<Window> m_window;
    std::unique_ptr<Scene> m_scene;
    GlRenderer* m_renderer = nullptr;
};

TEST_F(TownBloodDecalRender, ThreeKnockOutsShowBloodOnThePlayer)
{
    EXPECT_EQ(pixelsTheBloodChanges(), 0) << "a clean player shows no blood";
    for (int i = 0; i < 3; ++i)
        knockOutATownsperson();
    ASSERT_GE(m_scene->findObjectOfType<BloodDecalManager>()->bloodLevel, 1);
    EXPECT_GT(pixelsTheBloodChanges(), 40) << "the blood level rose, but nothing shows on the player";
}

} // namespace
} // namespace torvel
