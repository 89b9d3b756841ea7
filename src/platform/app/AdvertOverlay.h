#pragma once
// Puts the application's own advert on screen: shows its panel (a full-window
// UI object of the scene) while LocalAdService has an advert up, writes what
// is shown and how long it stays into its text, and closes the advert from the
// panel's close button ("Close"). Sits on an object that stays shown; the
// panel is hidden otherwise. Uses tick.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class LocalAdService;
class UiText;

class AdvertOverlay final : public Component {
public:
    Ref<SceneObject> panel;
    Ref<UiText> text;

    void Close();

protected:
    void tick() override;

private:
    static LocalAdService* service();
};

} // namespace torvel
