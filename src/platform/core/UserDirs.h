#pragma once
// The player's own folders by the XDG rules: data (saved progress), config
// (settings) and state (logs), each with a "torvel" folder of ours inside. A
// relative XDG variable is invalid by those rules and ignored.
#include <filesystem>

namespace torvel {

class UserDirs {
public:
    static std::filesystem::path data();    // $XDG_DATA_HOME/torvel, ~/.local/share/torvel
    static std::filesystem::path config();  // $XDG_CONFIG_HOME/torvel, ~/.config/torvel
    static std::filesystem::path state();   // $XDG_STATE_HOME/torvel, ~/.local/state/torvel
    static std::filesystem::path home();
};

} // namespace torvel
