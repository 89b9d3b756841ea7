/*
 * Turns a key name into a scancode and reads that entry of SDL's keyboard state; an unknown or
 * empty name counts as not held.
 */
#include "platform/input/KeyboardKeys.h"

#include <SDL.h>

#include <string>

namespace torvel {

bool KeyboardKeys::isHeld(std::string_view keyName)
{
    if (keyName.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(keyName).c_str());
    if (code == SDL_SCANCODE_UNKNOWN)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return state && code < count && state[code] != 0;
}

} // namespace torvel
