/*
 * Mirrors the advert service's state onto a panel and its text, once per tick. Asking showing()
 * also closes an advert whose time is up, so the panel disappears in that same tick. Close ends
 * the advert and hides the panel at once instead of leaving that to the next tick.
 */
#include "platform/app/AdvertOverlay.h"

#include "platform/app/LocalAdService.h"
#include "platform/core/AppContext.h"
#include "platform/core/Language.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

#include <cmath>

namespace torvel {
namespace {

const auto registeredAdvertOverlay = ComponentType<AdvertOverlay>("AdvertOverlay")
                                         .field("panel", &AdvertOverlay::panel)
                                         .field("text", &AdvertOverlay::text)
                                         .operation("Close", &AdvertOverlay::Close);

std::string advertOverlayText(const LocalAdService& ads, const std::string& placement)
{
    const bool japanese = Language::system() == SystemLanguage::Japanese;
    // Rounded up, so 4.2 seconds left reads 5 and the count shows 1 until time runs out; max keeps
    // a late reading from going negative.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(std::max(0.0, ads.secondsLeft()))));
    std::string line = japanese ? "広告" : "Advertisement";
    if (ads.testMode())
        line += japanese ? "（テスト）" : " (test)";
    return line + "\n" + placement + "\n" + (japanese ? "あと " + seconds + " 秒で閉じます" : "Closes in " + seconds + " s");
}

} // namespace

void AdvertOverlay::tick()
{
    LocalAdService* ads = service();
    // Without a local service this stays empty, which hides the panel below.
    const auto placement = ads ? ads->showing() : std::nullopt;
    // Calls setActive only when the state differs, not on every tick.
    if (SceneObject* shown = panel.get(); shown && shown->activeSelf() != placement.has_value())
        shown->setActive(placement.has_value());
    if (UiText* line = text.get(); line && placement)
        line->setText(advertOverlayText(*ads, *placement));
}

void AdvertOverlay::Close()
{
    if (LocalAdService* ads = service())
        ads->close();
    if (SceneObject* shown = panel.get())
        shown->setActive(false);
}

LocalAdService* AdvertOverlay::service()
{
    // Null both when there is no advert service and when it is of another type, so callers must
    // check.
    return dynamic_cast<LocalAdService*>(AppContext::current().adverts.get());
}

} // namespace torvel
