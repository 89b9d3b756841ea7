/*
 * Draws the button as an invisible ImGui item under a rectangle and text of its own. A press does
 * not act during drawing: it queues click() on the frame, which sends the bound operation first
 * and then runs the listeners.
 */
#include "platform/ui/UiButton.h"

#include "platform/core/Language.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

#include <imgui.h>

namespace torvel {

namespace {

Vec4 shade(const Vec4& color, float factor)
{
    // Alpha is kept. The clamp matters for factors above 1: a channel of 0.9 brightened by 1.25
    // would be 1.125 and is held at 1.
    return Vec4(glm::clamp(Vec3(color) * factor, Vec3(0.0f), Vec3(1.0f)), color.a);
}

} // namespace

void UiButton::click()
{
    UiBinding{target, operation}.send(object());
    m_onClick.invoke();
}

const std::string& UiButton::shownLabel() const { return Language::choose(label, labelJapanese); }

void UiButton::drawWidget(UiFrame& frame, const PixelRect& rect)
{
    const Vec2 size = rect.size();
    if (size.x < 1.0f || size.y < 1.0f)
        return;
    bool hovered = false;
    bool held = false;
    if (interactable) {
        // The item name is the same for all buttons, so the object's address keeps their ImGui ids
        // apart.
        ImGui::PushID(this);
        ImGui::SetCursorScreenPos(ImVec2(rect.min.x, rect.min.y));
        if (ImGui::InvisibleButton("button", ImVec2(size.x, size.y)))
            frame.defer([self = ref<UiButton>()] {
                // The action holds a reference and not a bare pointer, because another deferred
                // action may remove the button before this one runs.
                if (UiButton* button = self.get())
                    button->click();
            });
        hovered = ImGui::IsItemHovered();
        held = ImGui::IsItemActive();
        ImGui::PopID();
        frame.claim(rect);
    }
    // Held is tested before hovered, since a pressed button is normally both and should look
    // pressed.
    const Vec4 face = !interactable ? shade(color, 0.6f) : held ? shade(color, 0.7f) : hovered ? shade(color, 1.25f) : color;
    frame.fillRect(rect, face, rounding);
    frame.text(rect, shownLabel(), interactable ? labelColor : shade(labelColor, 0.6f), fontSize, TextAlignment::MiddleCenter);
}

namespace {
const auto registeredUiButton = ComponentType<UiButton>("UiButton")
                            .field("label", &UiButton::label)
                            .field("labelJapanese", &UiButton::labelJapanese)
                            .field("color", &UiButton::color)
                            .field("labelColor", &UiButton::labelColor)
                            .field("fontSize", &UiButton::fontSize)
                            .field("rounding", &UiButton::rounding)
                            .field("interactable", &UiButton::interactable)
                            .field("target", &UiButton::target)
                            .field("operation", &UiButton::operation);
}

} // namespace torvel
