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

Vec3 WorldLabel::anchor() const
{
    return object().transform().position() + offset;
}

namespace {
const auto registered = ComponentType<WorldLabel>("WorldLabel")
                            .field("text", &WorldLabel::text)
                            .field("color", &WorldLabel::color)
                            .field("offset", &WorldLabel::offset)
                            .field("fontSize", &WorldLabel::fontSize)
                            .field("maxDistance", &WorldLabel::maxDistance);
}

} // namespace torvel
