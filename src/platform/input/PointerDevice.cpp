/*
 * Keeps one process-wide pointer state that the static methods share. Wheel notches gather in
 * pendingWheel until beginFrame publishes them, so wheel() gives the same value until the next
 * beginFrame.
 */
#include "platform/input/PointerDevice.h"

#include <SDL.h>

#include <array>

namespace torvel {
namespace {

struct PointerState {
    float wheel = 0.0f;
    float pendingWheel = 0.0f;
    std::array<bool, 3> held{};
    bool locked = false;
};

PointerState& pointer()
{
    static PointerState state;
    return state;
}

} // namespace

float PointerDevice::wheel() { return pointer().wheel; }

bool PointerDevice::isHeld(PointerButton button) { return pointer().held[static_cast<std::size_t>(button)]; }

void PointerDevice::setLocked(bool locked)
{
    // An unchanged state returns early, so SDL is called only on a real change.
    if (pointer().locked == locked)
        return;
    pointer().locked = locked;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

bool PointerDevice::isLocked() { return pointer().locked; }

void PointerDevice::beginFrame()
{
    // Notches added after this call wait for the next one; a frame without any reads 0.
    pointer().wheel = pointer().pendingWheel;
    pointer().pendingWheel = 0.0f;
}

void PointerDevice::addWheel(float notches) { pointer().pendingWheel += notches; }

void PointerDevice::setHeld(PointerButton button, bool held) { pointer().held[static_cast<std::size_t>(button)] = held; }

} // namespace torvel
