#include "game/frame/PressPrompt.h"

#include "platform/core/Language.h"

#include <array>
#include <utility>

namespace torvel::PressPrompt {
namespace {

// The Japanese labels of the buttons in the HUD.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kJapaneseButtons = {{
    {"PickUp", "拾う"},
    {"Talk", "話す"},
    {"GetIn", "乗る"},
}};

std::string_view japaneseButton(std::string_view action)
{
    for (const auto& [name, label] : kJapaneseButtons)
        if (name == action)
            return label;
    return action;
}

} // namespace

std::string Of(std::string_view action)
{
    if (Language::isJapanese())
        return "<「" + std::string(japaneseButton(action)) + "」を押す>";
    return "<Press " + std::string(action) + ">";
}

} // namespace torvel::PressPrompt
