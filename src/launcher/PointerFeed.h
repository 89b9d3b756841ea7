#pragma once
// Feeds the system pointer's wheel and buttons from the window's events to
// PointerDevice, and starts its frame in the input stage so that the wheel of
// this frame reads the same everywhere in the frame.
#include "platform/scene/SceneService.h"

union SDL_Event;

namespace torvel {

class PointerFeed final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Input; }
    void handleSdlEvent(const SDL_Event& event);
    void input(Scene&) override;
};

} // namespace torvel
