/*
 * Draws the caption and, while it is open, the option list as an ImGui popup. A click on the
 * caption opens the popup, and a click on a row defers setValue until the canvas walk is over.
 * setValue fits the index to the options, stores it and only then tells the bound operation and
 * the listeners. The caption is read from value at each draw, so nothing has to be refreshed after
 * a change.
 */
#include "platform/ui/UiDropdown.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFrame.h"

#include <imgui.h>

#include <algorithm>

namespace torvel {

namespace {
constexpr const char* kListId = "options";
}

void UiDropdown::setValue(int index)
{
    // The index is fitted before it is compared: with three options and value 2, setValue(9)
    // becomes 2 and notifies no one.
    const int next = fitted(index);
    if (next == value)
        return;
    // Stored before anyone is told, so a handler that reads value sees the new one, and one that
    // sets the same index again stops at the check above.
    value = next;
    UiBinding{target, onValueChanged}.send(object(), {Value(value)});
    m_valueChanged.invoke(value);
}

void UiDropdown::setValueWithoutNotify(int index)
{
    value = fitted(index);
}

void UiDropdown::addOption(std::string text)
{
    options.push_back(std::move(text));
}

void UiDropdown::addOptions(const std::vector<std::string>& texts)
{
    options.insert(options.end(), texts.begin(), texts.end());
}

void UiDropdown::clearOptions()
{
    // Leaves value alone, so clearing the list and filling it again keeps the same index selected.
    options.clear();
}

std::string UiDropdown::shownText() const
{
    // value is a public field and can lie outside the options, for instance just after
    // clearOptions. The caption is then empty.
    return value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)]
                                                                  : std::string();
}

int UiDropdown::fitted(int index) const
{
    // The size becomes an int before 1 is taken off, so an empty list gives -1, raised to 0, and
    // not a huge unsigned number. With three options, -4 is fitted to 0 and 7 to 2.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    return std::clamp(index, 0, last);
}

void UiDropdown::drawWidget(UiFrame& frame, const PixelRect& rect)
{
    if (rect.size().x < 1.0f || rect.size().y < 1.0f)
        return;
    // OpenPopup here and BeginPopup in drawList must run under the same pushed id to mean the same
    // popup. The address keeps two drop-downs apart.
    ImGui::PushID(this);
    if (interactable) {
        ImGui::SetCursorScreenPos(ImVec2(rect.min.x, rect.min.y));
        if (ImGui::InvisibleButton("caption", ImVec2(rect.size().x, rect.size().y)) && !options.empty())
            ImGui::OpenPopup(kListId);
        frame.claim(rect);
    }
    drawCaption(frame, rect);
    drawList(frame, rect);
    ImGui::PopID();
}

void UiDropdown::drawCaption(UiFrame& frame, const PixelRect& rect) const
{
    frame.fillRect(rect, color, 6.0f);
    const float arrow = rect.size().y * 0.25f;
    // In a caption 40 high, arrow is 10: the text box ends 30 before the right edge, and the
    // triangle spans from 30 to 10 before it.
    PixelRect textRect{rect.min + Vec2(arrow, 0.0f), rect.max - Vec2(arrow * 3.0f, 0.0f)};
    frame.text(textRect, shownText(), textColor, fontSize, TextAlignment::MiddleLeft);
    const ImVec2 tip(rect.max.x - arrow * 2.0f, rect.center().y + arrow * 0.5f);
    frame.drawList().AddTriangleFilled(ImVec2(tip.x - arrow, tip.y - arrow), ImVec2(tip.x + arrow, tip.y - arrow), tip,
                                       packColor(textColor));
}

void UiDropdown::drawList(UiFrame& frame, const PixelRect& rect)
{
    const float rowHeight = rect.size().y;
    const float listHeight = rowHeight * static_cast<float>(options.size());
    const bool roomBelow = rect.max.y + listHeight <= ImGui::GetIO().DisplaySize.y;
    // Five rows of 40 need 200. On a display 720 high, a caption from 560 to 600 would end its
    // list at 800, so the list starts at 360 and ends at the caption's top.
    const Vec2 origin(rect.min.x, roomBelow ? rect.max.y : rect.min.y - listHeight);
    ImGui::SetNextWindowPos(ImVec2(origin.x, origin.y));
    ImGui::SetNextWindowSize(ImVec2(rect.size().x, listHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_PopupBg, packColor(listColor));
    // EndPopup may follow only a BeginPopup that returned true, while the style pops below must
    // run either way.
    if (ImGui::BeginPopup(kListId, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings)) {
        // The popup is a window with its own draw list, so row text needs a frame that draws
        // there. Claims and deferred actions still go to the outer frame, because this one's
        // queues are dropped with it.
        UiFrame listFrame(*ImGui::GetWindowDrawList(), frame.font(), frame.scale());
        for (std::size_t i = 0; i < options.size(); ++i) {
            const int index = static_cast<int>(i);
            const Vec2 rowMin = origin + Vec2(0.0f, rowHeight * static_cast<float>(i));
            ImGui::PushID(index);
            ImGui::SetCursorScreenPos(ImVec2(rowMin.x, rowMin.y));
            // Deferred because a listener may rebuild the options, which this loop is still
            // reading. The index is captured by value.
            if (ImGui::Selectable("##option", index == value, 0, ImVec2(rect.size().x, rowHeight)))
                frame.defer([self = ref<UiDropdown>(), index] {
                    if (UiDropdown* dropdown = self.get())
                        dropdown->setValue(index);
                });
            ImGui::PopID();
            const PixelRect row{rowMin, rowMin + Vec2(rect.size().x, rowHeight)};
            listFrame.text(PixelRect{row.min + Vec2(rowHeight * 0.25f, 0.0f), row.max}, options[i], textColor,
                           fontSize, TextAlignment::MiddleLeft);
        }
        frame.claim(PixelRect{origin, origin + Vec2(rect.size().x, listHeight)});
        ImGui::EndPopup();
    }
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

namespace {
const auto registeredUiDropdown = ComponentType<UiDropdown>("UiDropdown")
                            .field("options", &UiDropdown::options)
                            .field("value", &UiDropdown::value)
                            .field("interactable", &UiDropdown::interactable)
                            .field("color", &UiDropdown::color)
                            .field("textColor", &UiDropdown::textColor)
                            .field("listColor", &UiDropdown::listColor)
                            .field("fontSize", &UiDropdown::fontSize)
                            .field("target", &UiDropdown::target)
                            .field("onValueChanged", &UiDropdown::onValueChanged);
}

} // namespace torvel
