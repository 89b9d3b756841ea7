#pragma once
// One on-screen button of the touch controls, named as the game reads it
// ("jumpBtn", "punchBtn", ...). It is a zone of the touch surface while its
// object is shown, so hiding a button panel takes its buttons off the screen
// and out of reach. Drawn as a disc in its rectangle, lit while held.
#include "platform/ui/UiElement.h"

#include <string>

namespace torvel {

class TouchButton final : public UiElement {
public:
    std::string buttonName;
    std::string label;
    std::string labelJapanese;  // shown instead under a Japanese language
    Vec4 color{1.0f, 1.0f, 1.0f, 0.35f};
    Vec4 heldColor{1.0f, 0.85f, 0.3f, 0.7f};
    Vec4 labelColor{1.0f, 1.0f, 1.0f, 0.95f};
    float fontSize = 22.0f;

    // The label on screen, in the language of the game.
    const std::string& shownLabel() const;

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;
};

} // namespace torvel
