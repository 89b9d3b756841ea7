#pragma once
// Raw keyboard state by key name ("F", "Space", "Left Shift"), for the few
// designer fields that name a key. Gameplay otherwise reads TouchControls.
// Without a window no key is ever held.
#include <string_view>

namespace torvel {

class KeyboardKeys {
public:
    static bool isHeld(std::string_view keyName);
};

} // namespace torvel
