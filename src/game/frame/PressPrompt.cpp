#include "game/frame/PressPrompt.h"

#include "platform/core/Language.h"
#include "platform/input/InputService.h"
#include "platform/input/KeyboardGamepadSource.h"

#include <array>

namespace torvel::PressPrompt {
namespace {

struct PromptAction {
    std::string_view action;
    std::string_view button;    // the touch button that does it
    std::string_view japanese;  // that button's Japanese label in the HUD
};

constexpr std::array<PromptAction, 3> kPromptActions = {{
    {"PickUp", "pickupPropBtn", "拾う"},
    {"Talk", "talkBtn", "話す"},
    {"GetIn", "getInBtn", "乗る"},
}};

const PromptAction* promptAction(std::string_view action)
{
    for (const PromptAction& known : kPromptActions)
        if (known.action == action)
            return &known;
    return nullptr;
}

// The key or pad button of the device in use; empty on the screen's buttons
// and in runs without a keyboard (headless, replays).
std::string deviceHint(const PromptAction* known)
{
    const InputService* input = InputService::current();
    const auto* keys = input ? input->findSource<KeyboardGamepadSource>() : nullptr;
    return known && keys ? keys->hintFor(known->button) : "";
}

} // namespace

std::string Of(std::string_view action)
{
    const PromptAction* known = promptAction(action);
    const std::string hint = deviceHint(known);
    if (Language::isJapanese()) {
        if (!hint.empty())
            return "<" + hint + "を押す>";
        return "<「" + std::string(known ? known->japanese : action) + "」を押す>";
    }
    return "<Press " + (hint.empty() ? std::string(action) : hint) + ">";
}

} // namespace torvel::PressPrompt
