/*
 * Gives each pointer a route when it goes down and keeps that route until it goes up, wherever it
 * moves in between. Pointers on the UI route write m_mouse, which takeFrameMouse hands out once a
 * frame; those on the touch route are passed to the surface.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

namespace torvel {

void PointerRouter::down(int pointerId, const Vec2& screen)
{
    // A second down for the same id closes the old route first, so the surface or the UI mouse
    // gets its release.
    if (m_routes.contains(pointerId))
        up(pointerId, screen);
    // While one pointer drives the UI mouse, another can only go to the surface or be ignored.
    const bool uiFree = !m_uiPointer.has_value();
    Route route = Route::Ignored;
    if (uiFree && claimed(screen))
        route = Route::Ui;
    else if (m_surface && m_surface->pointerDown(pointerId, screen))
        route = Route::Touch;
    else if (uiFree)
        route = Route::Ui;
    m_routes[pointerId] = route;
    if (route != Route::Ui)
        return;
    m_uiPointer = pointerId;
    m_mouse = MouseState{screen, true};
    m_pressSeen = false;
    m_releasePending = false;
}

void PointerRouter::move(int pointerId, const Vec2& screen)
{
    auto it = m_routes.find(pointerId);
    if (it == m_routes.end()) {
        // A mouse moving with no button held still hovers.
        if (pointerId == kMouse && !m_uiPointer)
            m_mouse.position = screen;
        return;
    }
    if (it->second == Route::Ui)
        m_mouse.position = screen;
    else if (it->second == Route::Touch && m_surface)
        m_surface->pointerMove(pointerId, screen);
}

void PointerRouter::up(int pointerId, const Vec2& screen)
{
    auto it = m_routes.find(pointerId);
    if (it == m_routes.end())
        return;
    const Route route = it->second;
    m_routes.erase(it);
    if (route == Route::Touch && m_surface)
        m_surface->pointerUp(pointerId, screen);
    if (route != Route::Ui)
        return;
    m_mouse.position = screen;
    if (m_pressSeen)
        m_mouse.down = false;
    else
        m_releasePending = true;
    m_leaveAfterRelease = pointerId != kMouse;
    m_uiPointer.reset();
}

// For a tap that starts and ends between two frames, the first call returns down, the second
// returns up at the same place, and for a finger the third returns the far-off position. The
// middle step lets the UI see the release over the widget before hovering ends.
PointerRouter::MouseState PointerRouter::takeFrameMouse()
{
    const MouseState frame = m_mouse;
    if (m_mouse.down)
        m_pressSeen = true;
    if (m_releasePending) {
        m_releasePending = false;
        m_mouse.down = false;
    } else if (!m_mouse.down && m_leaveAfterRelease) {
        m_leaveAfterRelease = false;
        m_mouse.position = MouseState{}.position;
    }
    return frame;
}

bool PointerRouter::claimed(const Vec2& screen) const
{
    return std::any_of(m_claims.begin(), m_claims.end(), [&](const PixelRect& r) { return r.contains(screen); });
}

} // namespace torvel
