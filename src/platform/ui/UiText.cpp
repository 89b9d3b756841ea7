/*
 * Draws a text in its rectangle, in the wording that the language setting picks. The choice is
 * made anew at each draw, so a changed setting needs no notice to this component.
 */
#include "platform/ui/UiText.h"

#include "platform/core/Language.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {

const std::string& UiText::shownText() const { return Language::choose(text, textJapanese); }

// Lets a component leave its text reference unset: the first call fills it from the UiText on its
// own object. The reference passed in is changed, so later calls skip the search while it stays
// valid. The result is null when neither exists.
UiText* UiText::givenOrOwn(Ref<UiText>& given, SceneObject& own)
{
    if (!given)
        if (UiText* text = own.getComponent<UiText>())
            given = text->ref<UiText>();
    return given.get();
}

void UiText::drawWidget(UiFrame& frame, const PixelRect& rect)
{
    frame.text(rect, shownText(), color, fontSize, alignment, wrap);
}

namespace {
// The comma expression exists to run registerEnum during static initialisation and then yields 0.
// Initialisers run from top to bottom within a file, so the names are known before the alignment
// field is registered.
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
const auto registeredUiText = ComponentType<UiText>("UiText")
                            .field("text", &UiText::text)
                            .field("textJapanese", &UiText::textJapanese)
                            .field("color", &UiText::color)
                            .field("fontSize", &UiText::fontSize)
                            .field("alignment", &UiText::alignment)
                            .field("wrap", &UiText::wrap);
}

} // namespace torvel
