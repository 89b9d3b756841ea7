/*
 * Fills in the sequel notice at start and opens the sequel's page on request; started has to run
 * first, as it loads the address that OpenTorvel2 uses.
 */
#include "game/frame/AdvertiseTorvel2.h"

#include "game/frame/FlowSettings.h"
#include "game/frame/MyCommon.h"
#include "game/frame/MyDebug.h"
#include "platform/app/UrlOpener.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiText.h"

namespace torvel {
namespace {
const auto registeredAdvertiseTorvel2 = ComponentType<AdvertiseTorvel2>("AdvertiseTorvel2")
                                            .field("textInfo", &AdvertiseTorvel2::textInfo)
                                            .operation("OpenTorvel2", &AdvertiseTorvel2::OpenTorvel2);
}

void AdvertiseTorvel2::started()
{
    // Loaded before the text is looked up, so the button works without a textInfo too.
    m_urlTorvel2 = FlowSettings::load().urlTorvel2;
    if (UiText* text = textInfo.get())
        text->setText(MyCommon::IsJapanese() ? kNoticeJapanese : kNoticeEnglish);
}

void AdvertiseTorvel2::OpenTorvel2()
{
    if (!UrlOpener::open(m_urlTorvel2))
        MyDebug::LogWarning("the sequel's address cannot be opened: \"" + m_urlTorvel2 + "\"", &object());
}

} // namespace torvel
