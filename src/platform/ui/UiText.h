#pragma once
// A retained text: the game writes it with setText and colours it with
// setColor; the canvas draws it in its object's rectangle. Font size is in
// canvas units. A WorldLabel on the same object draws the text over the object
// in the world instead (name labels of characters).
#include "platform/ui/UiElement.h"
#include "platform/ui/UiFrame.h"

#include <string>

namespace torvel {

class UiText final : public UiElement {
public:
    std::string text;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 24.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = false;

    void setText(std::string value) { text = std::move(value); }
    void setColor(const Vec4& value) { color = value; }

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;
};

} // namespace torvel
