#pragma once
// A retained text: the game writes it with setText and colours it with
// setColor; the canvas draws it in its object's rectangle. Font size is in
// canvas units. A WorldLabel on the same object draws the text over the object
// in the world instead (name labels of characters). A text from scene data may
// carry its Japanese form in textJapanese, shown under a Japanese language; a
// text the game writes is shown as written, the game having chosen its language.
#include "platform/ui/UiElement.h"
#include "platform/ui/UiFrame.h"

#include <string>

namespace torvel {

class UiText final : public UiElement {
public:
    std::string text;
    std::string textJapanese;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 24.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = false;

    void setText(std::string value)
    {
        text = std::move(value);
        textJapanese.clear();
    }
    // What is on screen, in the language of the game.
    const std::string& shownText() const;

    // The text a component writes into: `given`, or when that is empty the
    // text on the component's own object, which `given` then holds.
    static UiText* givenOrOwn(Ref<UiText>& given, SceneObject& own);
    void setColor(const Vec4& value) { color = value; }

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;
};

} // namespace torvel
