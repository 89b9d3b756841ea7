/*
 * Turns SDL mouse events into PointerDevice calls as they arrive, and begins the device's frame
 * when the scene runs its input stage.
 */
#include "launcher/PointerFeed.h"

#include "platform/input/PointerDevice.h"

#include <SDL.h>

namespace torvel {
namespace {

bool buttonOf(Uint8 sdlButton, PointerButton& button)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = PointerButton::Primary; return true;
    case SDL_BUTTON_RIGHT: button = PointerButton::Secondary; return true;
    case SDL_BUTTON_MIDDLE: button = PointerButton::Middle; return true;
    default: return false;
    }
}

} // namespace

void PointerFeed::handleSdlEvent(const SDL_Event& event)
{
    PointerButton button{};
    switch (event.type) {
    case SDL_MOUSEWHEEL: PointerDevice::addWheel(event.wheel.preciseY); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse buttons under this id, and those are dropped here.
        // buttonOf sets button only when it returns true, so setHeld must stay behind it.
        if (event.button.which != SDL_TOUCH_MOUSEID && buttonOf(event.button.button, button))
            PointerDevice::setHeld(button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    default: break;
    }
}

void PointerFeed::input(Scene&) { PointerDevice::beginFrame(); }

} // namespace torvel
