#pragma once
// What each control of the keymap does, in words a player reads, in English
// and Japanese, for the controls help and the rebinding table.
#include <string>

namespace torvel {

class ControlNames {
public:
    // The player's language's name of a control; its own name when unknown.
    static std::string describe(const std::string& control);
};

} // namespace torvel
