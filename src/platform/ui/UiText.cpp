#include "platform/ui/UiText.h"

#include "platform/scene/ComponentType.h"

namespace torvel {

void UiText::drawWidget(UiFrame& frame, const PixelRect& rect)
{
    frame.text(rect, text, color, fontSize, alignment, wrap);
}

namespace {
const int alignmentNames = (registerEnum<TextAlignment>("TextAlignment", {{"UpperLeft", 0},
                                                                          {"UpperCenter", 1},
                                                                          {"UpperRight", 2},
                                                                          {"MiddleLeft", 3},
                                                                          {"MiddleCenter", 4},
                                                                          {"MiddleRight", 5},
                                                                          {"LowerLeft", 6},
                                                                          {"LowerCenter", 7},
                                                                          {"LowerRight", 8}}),
                            0);
const auto registered = ComponentType<UiText>("UiText")
                            .field("text", &UiText::text)
                            .field("color", &UiText::color)
                            .field("fontSize", &UiText::fontSize)
                            .field("alignment", &UiText::alignment)
                            .field("wrap", &UiText::wrap);
}

} // namespace torvel
