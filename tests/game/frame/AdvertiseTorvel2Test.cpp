// The sequel notice reads in the player's language, and the only address it
// would open is the one of the shipped flow settings, a plain web address.
#include "game/frame/AdvertiseTorvel2.h"

#include "game/frame/FlowSettings.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Language.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(AdvertiseTorvel2, TheNoticeFollowsTheLanguageAndTheAddressIsTheConfiguredOne)
{
    const std::pair<SystemLanguage, const char*> cases[] = {
        {SystemLanguage::English, "New version is now on release!"},
        {SystemLanguage::Chinese, "New version is now on release!"},
        {SystemLanguage::Japanese, "Torvel２がリリースされました！"},
    };
    for (const auto& [language, notice] : cases) {
        Language::set(language);
        test::TestWorld world;
        SceneObject& holder = world.scene.createObject("Notice");
        UiText& text = holder.addComponent<UiText>();
        AdvertiseTorvel2& advert = holder.addComponent<AdvertiseTorvel2>();
        advert.textInfo = text.ref<UiText>();
        world.frame();
        EXPECT_EQ(text.text, notice);
        EXPECT_EQ(advert.urlTorvel2(), FlowSettings::load().urlTorvel2);
        EXPECT_TRUE(UrlOpener::isOpenable(advert.urlTorvel2())) << advert.urlTorvel2();
    }
    Language::resetToEnvironment();
}

} // namespace
} // namespace torvel
