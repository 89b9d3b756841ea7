#pragma once
// Decides, per pointer, who gets it: the UI (one pointer at a time drives the
// ImGui mouse) or the on-screen touch controls (any number, multi-touch). A
// pointer that goes down on a rectangle the UI claimed in the last frame (a
// button, slider, open list, a window of the immediate-mode GUI) is the UI's
// even over the touchpad zone; otherwise the touch surface may take it; what
// neither takes drives the UI mouse, so a tap beside an open list closes it.
// A press and release within one frame still reach the UI as a click: the
// release is held back until a frame has seen the press.
#include "platform/ui/PixelRect.h"
#include "platform/ui/TouchSurface.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace torvel {

class PointerRouter {
public:
    static constexpr int kMouse = 0;  // the desktop mouse; touches use other ids

    struct MouseState {
        Vec2 position{-1.0e6f};  // far off screen: nothing hovered
        bool down = false;
    };

    void setSurface(std::shared_ptr<TouchSurface> surface) { m_surface = std::move(surface); }
    TouchSurface* surface() const { return m_surface.get(); }
    void setClaims(std::vector<PixelRect> claims) { m_claims = std::move(claims); }

    void down(int pointerId, const Vec2& screen);
    void move(int pointerId, const Vec2& screen);
    void up(int pointerId, const Vec2& screen);

    // The ImGui mouse for the frame about to start; call once per frame.
    MouseState takeFrameMouse();
    bool ownsUiMouse(int pointerId) const { return m_uiPointer == pointerId; }

private:
    enum class Route { Ui, Touch, Ignored };
    bool claimed(const Vec2& screen) const;

    std::shared_ptr<TouchSurface> m_surface;
    std::vector<PixelRect> m_claims;
    std::map<int, Route> m_routes;
    std::optional<int> m_uiPointer;
    MouseState m_mouse;
    bool m_pressSeen = false;
    bool m_releasePending = false;
    bool m_leaveAfterRelease = false;  // a finger lifted: stop hovering there
};

} // namespace torvel
