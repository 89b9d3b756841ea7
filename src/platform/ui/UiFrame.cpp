/*
 * Does the drawing and placing that widgets ask of a frame. Rectangles arrive in screen pixels,
 * while font sizes, roundings and thicknesses arrive in canvas units and are multiplied by the
 * frame's scale here. Text is split into lines first, then the block is placed vertically and each
 * line horizontally.
 */
#include "platform/ui/UiFrame.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace torvel {

PixelRect UiFrame::placeTouch(std::string_view control, const PixelRect& laidOut) const
{
    if (m_touchPlacements == nullptr)
        return laidOut;
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto placed = m_touchPlacements->find(control);
    return placed == m_touchPlacements->end() ? laidOut : placed->second.apply(laidOut, m_display);
}

namespace {

// Lines of the text, each at most maxWidth wide when maxWidth is positive.
std::vector<std::string_view> splitLines(const ImFont& font, float size, std::string_view text, float maxWidth)
{
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    // The test is <= so that a final newline still yields its empty line: "a\n" gives "a" and "".
    // The lines are views into the caller's text and must not outlive it.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string_view line = text.substr(begin, end - begin);
        while (maxWidth > 0.0f && !line.empty()) {
            // ImGui wants a scale relative to the font's own size here, not pixels: size 36 with a
            // font of 18 gives 2.
            const char* wrapAt = font.CalcWordWrapPositionA(size / font.FontSize, line.data(),
                                                            line.data() + line.size(), maxWidth);
            std::size_t taken = static_cast<std::size_t>(wrapAt - line.data());
            // Taking nothing would loop forever, and taking everything means the rest fits. Either
            // way the remainder is pushed after the loop.
            if (taken == 0 || taken >= line.size())
                break;
            lines.push_back(line.substr(0, taken));
            line = line.substr(taken);
            // Spaces at the break are dropped, or the next line would start indented.
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
        }
        lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

Vec2 alignmentFactors(TextAlignment alignment)
{
    // Relies on the enum's order, rows of left, centre, right from upper to lower. MiddleRight is
    // 5: 5 % 3 = 2 gives x 1.0 and 5 / 3 = 1 gives y 0.5.
    const int index = static_cast<int>(alignment);
    return Vec2(static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f);
}

} // namespace

unsigned int packColor(const Vec4& color)
{
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

void UiFrame::fillRect(const PixelRect& rect, const Vec4& color, float rounding) const
{
    if (color.a <= 0.0f)
        return;
    m_drawList->AddRectFilled(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), packColor(color),
                              rounding * m_scale);
}

void UiFrame::outlineRect(const PixelRect& rect, const Vec4& color, float thickness, float rounding) const
{
    if (color.a <= 0.0f)
        return;
    m_drawList->AddRect(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), packColor(color),
                        rounding * m_scale, 0, thickness * m_scale);
}

void UiFrame::text(const PixelRect& rect, std::string_view text, const Vec4& color, float fontSize,
                   TextAlignment alignment, bool wrap) const
{
    if (text.empty() || color.a <= 0.0f)
        return;
    const float size = fontSize * m_scale;
    const auto lines = splitLines(*m_font, size, text, wrap ? rect.size().x : 0.0f);
    const Vec2 factors = alignmentFactors(alignment);
    const float lineHeight = size;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Three lines of 24 in a rectangle 100 high leave 28, so middle alignment starts 14 below the
    // top. A block taller than the rectangle makes this negative and sticks out equally above and
    // below.
    float y = rect.min.y + (rect.size().y - blockHeight) * factors.y;
    const ImU32 packed = packColor(color);
    for (std::string_view line : lines) {
        const char* end = line.data() + line.size();
        // The end pointer is needed because a line is a view into the text, with no terminator of
        // its own.
        const ImVec2 extent = m_font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), end);
        const float x = rect.min.x + (rect.size().x - extent.x) * factors.x;
        m_drawList->AddText(m_font, size, ImVec2(x, y), packed, line.data(), end);
        y += lineHeight;
    }
}

} // namespace torvel
