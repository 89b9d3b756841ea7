/*
 * Works out what a label in the world shows and where, reading the UiText on the same object at
 * each call, so later changes to that text or its colour need no copying.
 */
#include "platform/ui/WorldLabel.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace torvel {

std::string WorldLabel::shownText() const
{
    if (!text.empty())
        return text;
    const UiText* own = object().getComponent<UiText>();
    return own ? own->text : std::string();
}

Vec4 WorldLabel::shownColor() const
{
    // The UiText's colour counts only while its text is the one shown; a label with text of its
    // own keeps its plain color.
    const UiText* own = text.empty() ? object().getComponent<UiText>() : nullptr;
    return own ? color * own->color : color;
}

Vec3 WorldLabel::anchor() const
{
    return object().transform().position() + offset;
}

namespace {
const auto registeredWorldLabel = ComponentType<WorldLabel>("WorldLabel")
                            .field("text", &WorldLabel::text)
                            .field("color", &WorldLabel::color)
                            .field("offset", &WorldLabel::offset)
                            .field("fontSize", &WorldLabel::fontSize)
                            .field("maxDistance", &WorldLabel::maxDistance)
                            .layerMaskField("hideBehind", &WorldLabel::hideBehind);
}

} // namespace torvel
