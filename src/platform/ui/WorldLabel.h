#pragma once
// A text that floats over its object in the world, such as a character's name:
// drawn at the object's position plus offset (world units), projected with the
// main camera, centred, facing the viewer. Labels are drawn far to near so the
// nearest reads on top; those behind the camera or past maxDistance (when above
// zero) are not drawn, nor those hidden from the eye by a collider of the
// `hideBehind` layers (a name behind a wall). Labels that would overlap on
// the screen are stacked, the nearest staying in place. The text is the label's own, or when that is empty the
// text of a UiText on the same object, so game code that writes "the name
// label" through UiText works for both kinds. Font size is in pixels at a
// 720-pixel-high display and scales with it. No hooks.
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace torvel {

class WorldLabel final : public Component {
public:
    std::string text;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec3 offset{0.0f, 2.0f, 0.0f};
    float fontSize = 20.0f;
    float maxDistance = 0.0f;
    std::int32_t hideBehind = 0;  // layer mask

    void setText(std::string value) { text = std::move(value); }
    // The text drawn: text, else the UiText of this object.
    std::string shownText() const;
    // The colour drawn: color, times the UiText's colour when that text is shown,
    // so code that fades or reddens the UiText is seen in the world too.
    Vec4 shownColor() const;
    Vec3 anchor() const;
};

} // namespace torvel
