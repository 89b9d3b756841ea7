#pragma once
// A horizontal slider from minValue to maxValue; also the progress bar of the
// loading screen (interactable false). Every change of value, by dragging or by
// setValue with a different value, sends the bound operation (target +
// onValueChanged) with the new value as a float, then runs the listeners that
// code added; setting the value it already has does nothing.
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace torvel {

class UiSlider final : public UiElement {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Vec4 backgroundColor{0.15f, 0.15f, 0.15f, 0.85f};
    Vec4 fillColor{0.3f, 0.7f, 1.0f, 1.0f};
    Vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<SceneObject> target;
    std::string onValueChanged;

    void setValue(float newValue);
    void setValueWithoutNotify(float newValue);
    float normalizedValue() const;
    UiEvent<float>& valueChanged() { return m_valueChanged; }

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;

private:
    float fitted(float raw) const;
    void drag(UiFrame& frame, const PixelRect& rect);

    UiEvent<float> m_valueChanged;
};

} // namespace torvel
