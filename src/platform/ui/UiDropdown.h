#pragma once
// A drop-down list: a caption showing the selected option and, when clicked, a
// list of all options below it (above it when there is no room). The change
// event fires exactly once for every change of value, whether the player picks
// another option or code calls setValue with a different index; picking or
// setting the current value fires nothing. On a change the bound operation
// (target + onValueChanged) gets the new index as an int, then the listeners
// run. Rebuilding the options keeps the current value (clamped to the list).
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiEvent.h"

#include <string>
#include <vector>

namespace torvel {

class UiDropdown final : public UiElement {
public:
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    Vec4 color{0.2f, 0.2f, 0.25f, 0.9f};
    Vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 listColor{0.12f, 0.12f, 0.15f, 0.97f};
    float fontSize = 24.0f;
    Ref<SceneObject> target;
    std::string onValueChanged;

    void setValue(int index);
    void setValueWithoutNotify(int index);
    void addOption(std::string text);
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();
    // The caption follows value on every draw; kept for callers that rebuild
    // the options and then ask for the shown value to be refreshed.
    void refreshShownValue() {}
    std::string shownText() const;
    UiEvent<int>& valueChanged() { return m_valueChanged; }

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;

private:
    int fitted(int index) const;
    void drawCaption(UiFrame& frame, const PixelRect& rect) const;
    void drawList(UiFrame& frame, const PixelRect& rect);

    UiEvent<int> m_valueChanged;
};

} // namespace torvel
