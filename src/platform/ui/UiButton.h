#pragma once
// A button: a coloured rectangle with a label. A click (press and release over
// it) calls the bound operation (target + operation, from scene data) once, and
// then the listeners that code added with onClick. A button that is not
// interactable is drawn dimmed and ignores the pointer.
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiFrame.h"

#include <string>

namespace torvel {

class UiButton final : public UiElement {
public:
    std::string label;
    std::string labelJapanese;  // shown instead under a Japanese language
    Vec4 color{0.2f, 0.2f, 0.25f, 0.85f};
    Vec4 labelColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 24.0f;
    float rounding = 8.0f;
    bool interactable = true;
    Ref<SceneObject> target;
    std::string operation;

    UiEvent<>& onClick() { return m_onClick; }
    // What a click does; also for code that presses the button itself.
    void click();

    // The label on screen, in the language of the game.
    const std::string& shownLabel() const;

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;

private:
    UiEvent<> m_onClick;
};

} // namespace torvel
