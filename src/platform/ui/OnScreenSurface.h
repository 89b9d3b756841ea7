#pragma once
// Connects the drawn touch controls to the input side's OnScreenSource. The
// zones the canvas drew this frame become the source's layout: the joystick's
// circle, the touchpad's rectangle, the named buttons. A button that is not
// drawn (its panel hidden) is made invisible, which also releases a finger on
// it; the layout is only replaced when a zone moved, appeared or resized (a new
// display size), because replacing it lets go of every contact.
#include "platform/input/OnScreenSource.h"
#include "platform/ui/TouchSurface.h"

#include <memory>

namespace torvel {

class OnScreenSurface final : public TouchSurface {
public:
    explicit OnScreenSurface(std::shared_ptr<OnScreenSource> source);

    void setZones(std::vector<TouchZone> zones) override;
    bool pointerDown(int pointerId, const Vec2& screen) override;
    void pointerMove(int pointerId, const Vec2& screen) override;
    void pointerUp(int pointerId, const Vec2& screen) override;
    bool isHeld(const std::string& buttonName) const override;
    Vec2 axis(const std::string& axisName) const override;

    // A touch that lands this close to the stick, over its drawn radius, takes it.
    static constexpr float kJoystickReach = 1.25f;

private:
    OnScreenLayout layoutFor(const std::vector<TouchZone>& zones) const;
    static bool sameGeometry(const OnScreenLayout& a, const OnScreenLayout& b);

    std::shared_ptr<OnScreenSource> m_source;
};

} // namespace torvel
