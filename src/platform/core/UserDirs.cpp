/*
 * Finds the player's folders from the environment, with the home folder as the base when an XDG
 * variable gives none. The paths are only put together here; no folder is created.
 */
#include "platform/core/UserDirs.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace torvel {
namespace {

std::filesystem::path ourFolder(const char* variable, const std::filesystem::path& underHome)
{
    // The test for a leading slash also turns away an empty value. "/srv/state" gives
    // "/srv/state/torvel".
    if (const char* xdg = std::getenv(variable); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "torvel";
    return UserDirs::home() / underHome / "torvel";
}

} // namespace

std::filesystem::path UserDirs::home()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    // Without a usable HOME, the user database is asked.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path UserDirs::data() { return ourFolder("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path UserDirs::config() { return ourFolder("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path UserDirs::state() { return ourFolder("XDG_STATE_HOME", ".local/state"); }

} // namespace torvel
