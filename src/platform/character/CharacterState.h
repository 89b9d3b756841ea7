#pragma once
// What a character is asked to do this frame: filled by its input component,
// read by the character that moves it.
#include "platform/core/Math.h"

namespace torvel {

struct CharacterState {
    Vec3 move{0.0f};     // world-space request: unit direction times a speed factor (0 to 1)
    Vec3 lookPos{0.0f};  // world point to look toward
    bool crouch = false;
    bool jump = false;
    int actionIndex = 0;  // melee action asked for; 0 is none
};

} // namespace torvel
