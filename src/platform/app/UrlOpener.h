#pragma once
// Opens a web address in the system's browser: the opener program
// (xdg-open) is started with the address as its one argument, never through a
// shell, and only for an http or https address without spaces or control
// characters. Callers pass only addresses from the game's own settings. Returns
// whether the opener was started; it is not waited for.
#include <string>
#include <vector>

namespace torvel {

class UrlOpener {
public:
    static constexpr const char* kOpener = "xdg-open";

    static bool isOpenable(const std::string& url);
    // The argument vector the opener gets; empty for an address not openable.
    static std::vector<std::string> command(const std::string& url);
    static bool open(const std::string& url);
};

} // namespace torvel
