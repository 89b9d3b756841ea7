#pragma once
// The system pointer beyond the touch controls: wheel movement of this frame,
// which buttons are held, and whether the pointer is locked and hidden. The
// window's event loop feeds it; headless and on touch screens it stays idle.
namespace torvel {

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

class PointerDevice {
public:
    static float wheel();  // notches this frame; above 0 away from the user
    static bool isHeld(PointerButton button);
    static void setLocked(bool locked);
    static bool isLocked();

    // Fed by the window's event loop.
    static void beginFrame();
    static void addWheel(float notches);
    static void setHeld(PointerButton button, bool held);
};

} // namespace torvel
