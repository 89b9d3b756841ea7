#pragma once
// The key hint that closes an information line ("<Press Talk>"). At the
// keyboard or the pad it names the key or pad button bound to the action
// ("<Press E>"); on the screen's own buttons it names the action as the game
// reads it in English, and in Japanese the on-screen button's Japanese label.
#include <string>
#include <string_view>

namespace torvel::PressPrompt {

// Action names: "PickUp", "Talk", "GetIn". An unknown action is named as given.
std::string Of(std::string_view action);

} // namespace torvel::PressPrompt
