#pragma once
// What a widget needs while the canvases are drawn in one GUI frame: the canvas
// scale, the draw list of the canvas window, the font, and two queues. Widgets
// claim the screen rectangles they react to, so a pointer that goes down there
// belongs to the UI and not to the touch controls. Actions that a widget
// triggers (button clicks, value changes) are deferred until the walk over the
// canvas is over, so a handler may hide, clone or remove objects freely. The
// on-screen touch controls add their zones, which go to the touch surface.
#include "platform/core/Math.h"
#include "platform/ui/PixelRect.h"
#include "platform/ui/TouchPlacement.h"
#include "platform/ui/TouchSurface.h"

#include <functional>
#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace torvel {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class UiFrame {
public:
    UiFrame(ImDrawList& drawList, ImFont& font, float scale, const TouchSurface* touch = nullptr)
        : m_drawList(&drawList), m_font(&font), m_scale(scale), m_touch(touch)
    {
    }

    ImDrawList& drawList() const { return *m_drawList; }
    ImFont& font() const { return *m_font; }
    float scale() const { return m_scale; }
    // The surface the touch controls feed, to show their state; may be absent.
    const TouchSurface* touch() const { return m_touch; }

    void fillRect(const PixelRect& rect, const Vec4& color, float rounding = 0.0f) const;
    void outlineRect(const PixelRect& rect, const Vec4& color, float thickness, float rounding = 0.0f) const;
    // Text in canvas-unit size, placed inside rect by the alignment, line by line
    // so that centred lines centre each on its own; wrapped at the rectangle's
    // width when wrap is set.
    void text(const PixelRect& rect, std::string_view text, const Vec4& color, float fontSize, TextAlignment alignment,
              bool wrap = false) const;

    bool touchControlsShown() const { return m_touchControlsShown; }
    void setTouchControlsShown(bool shown) { m_touchControlsShown = shown; }
    // The player's placements of the touch controls, for a display of this size.
    void setTouchPlacements(const TouchPlacements* placements, Vec2 display)
    {
        m_touchPlacements = placements;
        m_display = display;
    }
    // A touch control's rectangle where the player put it; as laid out when not moved.
    PixelRect placeTouch(std::string_view control, const PixelRect& laidOut) const;

    void claim(const PixelRect& rect) { m_claims.push_back(rect); }
    void defer(std::function<void()> action) { m_deferred.push_back(std::move(action)); }
    void addTouchZone(TouchZone zone) { m_touchZones.push_back(std::move(zone)); }

    std::vector<PixelRect> takeClaims() { return std::move(m_claims); }
    std::vector<std::function<void()>> takeDeferred() { return std::move(m_deferred); }
    std::vector<TouchZone> takeTouchZones() { return std::move(m_touchZones); }

private:
    ImDrawList* m_drawList;  // owned by the ImGui context of this frame
    ImFont* m_font;
    float m_scale;
    const TouchSurface* m_touch;  // owned by the UI service
    bool m_touchControlsShown = true;
    const TouchPlacements* m_touchPlacements = nullptr;  // the UI service's, for this frame only
    Vec2 m_display{0.0f};
    std::vector<PixelRect> m_claims;
    std::vector<TouchZone> m_touchZones;
    std::vector<std::function<void()>> m_deferred;
};

unsigned int packColor(const Vec4& color);

} // namespace torvel
