// The advert on screen follows the service: its panel shows while an advert
// is up, with what is shown and how long it stays, and goes when the advert
// has had its time or the close button is pressed.
#include "platform/app/AdvertOverlay.h"

#include "platform/app/LocalAdService.h"
#include "platform/core/AppContext.h"
#include "platform/core/Language.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class AdvertOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Language::set(SystemLanguage::English);
        app.adverts = adverts;
        adverts->initialize("game", true);
        SceneObject& holder = world.scene.createObject("_AdvertCanvas");
        panel = &world.scene.createObject("PanelAdvert", &holder);
        panel->setActive(false);
        text = &world.scene.createObject("TextAdvert", panel).addComponent<UiText>();
        overlay = &holder.addComponent<AdvertOverlay>();
        overlay->panel = panel->ref();
        overlay->text = text->ref<UiText>();
        world.frame();
    }
    void TearDown() override { Language::resetToEnvironment(); }

    double now = 0.0;
    std::shared_ptr<LocalAdService> adverts =
        std::make_shared<LocalAdService>(AdSettings{0.0, 5.0}, false, [this] { return now; });
    AppContext app;
    AppContext::Installed installed{app};
    test::TestWorld world;
    SceneObject* panel = nullptr;
    UiText* text = nullptr;
    AdvertOverlay* overlay = nullptr;
};

TEST_F(AdvertOverlayTest, ThePanelShowsWhileTheAdvertIsUpAndGoesWhenItsTimeIsOver)
{
    EXPECT_FALSE(panel->activeSelf());
    adverts->show("rewardedVideo");
    world.frame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, "Advertisement (test)\nrewardedVideo\nCloses in 5 s");
    now = 4.2;
    world.frame();
    EXPECT_EQ(text->text, "Advertisement (test)\nrewardedVideo\nCloses in 1 s");
    now = 5.0;
    world.frame();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdvertOverlayTest, TheCloseButtonEndsTheAdvertAtOnce)
{
    adverts->show("rewardedVideo");
    world.frame();
    overlay->Close();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(adverts->showing());
    world.frame();
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
} // namespace torvel
