#pragma once
// A rectangle of colour behind the widgets under it. Showing and hiding a panel
// is its object's active flag; show and hide below are that flag.
#include "platform/ui/UiElement.h"

namespace torvel {

class UiPanel final : public UiElement {
public:
    Vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
    Vec4 borderColor{0.0f, 0.0f, 0.0f, 0.0f};
    float rounding = 0.0f;  // corner radius in canvas units

    void show();
    void hide();
    bool isShown() const;

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;
};

} // namespace torvel
