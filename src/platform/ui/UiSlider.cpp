/*
 * Keeps a slider's value within its bounds, draws it as a bar with a round handle and lets the
 * pointer drag it. Drawing handles the drag first and only defers the change; setValue runs after
 * the canvases are drawn and then notifies, so a dragged value shows in the next frame.
 */
#include "platform/ui/UiSlider.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFrame.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace torvel {

void UiSlider::setValue(float newValue)
{
    const float next = fitted(newValue);
    // Compares the fitted value, so pushing past an end or moving within one whole-number step
    // sends nothing.
    if (next == value)
        return;
    // Stored before notifying, so that handlers reading the slider see the new value.
    value = next;
    UiBinding{target, onValueChanged}.send(object(), {Value(value)});
    m_valueChanged.invoke(value);
}

void UiSlider::setValueWithoutNotify(float newValue)
{
    value = fitted(newValue);
}

float UiSlider::normalizedValue() const
{
    const float range = maxValue - minValue;
    // Equal bounds would divide by zero and count as empty. Swapped bounds work: from 10 to 0, a
    // value of 7.5 gives 0.25.
    return range == 0.0f ? 0.0f : std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

float UiSlider::fitted(float raw) const
{
    // std::clamp needs low <= high, which minValue and maxValue do not guarantee.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = std::clamp(raw, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void UiSlider::drawWidget(UiFrame& frame, const PixelRect& rect)
{
    // Stops drag from dividing by a zero width and from giving InvisibleButton an empty size,
    // which ImGui rejects.
    if (rect.size().x < 1.0f || rect.size().y < 1.0f)
        return;
    if (interactable)
        drag(frame, rect);
    frame.fillRect(rect, backgroundColor, 4.0f);
    PixelRect filled = rect;
    filled.max.x = rect.min.x + rect.size().x * normalizedValue();
    frame.fillRect(filled, fillColor, 4.0f);
    if (interactable) {
        const float half = rect.size().y * 0.5f;
        const ImVec2 centre(filled.max.x, rect.center().y);
        frame.drawList().AddCircleFilled(centre, half, packColor(handleColor));
    }
}

void UiSlider::drag(UiFrame& frame, const PixelRect& rect)
{
    // All sliders use the same button name; the object's address keeps their ImGui ids apart.
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(rect.min.x, rect.min.y));
    ImGui::InvisibleButton("slider", ImVec2(rect.size().x, rect.size().y));
    if (ImGui::IsItemActive()) {
        // The button stays active while held, even with the pointer outside, hence the clamp. On a
        // bar 200 wide, 50 pixels in gives 0.25, or 2.5 between 0 and 10.
        const float t = std::clamp((ImGui::GetIO().MousePos.x - rect.min.x) / rect.size().x, 0.0f, 1.0f);
        const float dragged = minValue + (maxValue - minValue) * t;
        // Holds a reference, not this, since an action run earlier may have removed the slider.
        frame.defer([self = ref<UiSlider>(), dragged] {
            if (UiSlider* slider = self.get())
                slider->setValue(dragged);
        });
    }
    ImGui::PopID();
    frame.claim(rect);
}

namespace {
const auto registeredUiSlider = ComponentType<UiSlider>("UiSlider")
                            .field("minValue", &UiSlider::minValue)
                            .field("maxValue", &UiSlider::maxValue)
                            .field("value", &UiSlider::value)
                            .field("wholeNumbers", &UiSlider::wholeNumbers)
                            .field("interactable", &UiSlider::interactable)
                            .field("backgroundColor", &UiSlider::backgroundColor)
                            .field("fillColor", &UiSlider::fillColor)
                            .field("handleColor", &UiSlider::handleColor)
                            .field("target", &UiSlider::target)
                            .field("onValueChanged", &UiSlider::onValueChanged);
}

} // namespace torvel
