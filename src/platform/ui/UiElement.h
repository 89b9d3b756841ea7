#pragma once
// Base of the retained widgets that a Canvas draws. The canvas walks its
// hierarchy (active objects only, parents before children, components in
// order) and calls drawWidget with the object's laid-out rectangle. Hiding a
// widget is hiding its object.
#include "platform/scene/Component.h"
#include "platform/ui/PixelRect.h"

namespace torvel {

class UiFrame;

class UiElement : public Component {
public:
    virtual void drawWidget(UiFrame& frame, const PixelRect& rect) = 0;
};

} // namespace torvel
