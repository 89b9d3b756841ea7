/*
 * Answers each read from the current InputService's frame, looking the service up anew on every
 * call, so no state is kept here.
 */
#include "platform/input/TouchControls.h"

#include "platform/input/InputService.h"

namespace torvel {
namespace {

ButtonLatch latchOf(std::string_view name)
{
    InputService* service = InputService::current();
    if (!service)
        return ButtonLatch{};
    // All three button reads pass through here and are noted, whether or not the button is down;
    // axis reads are not.
    service->noteButtonRead(name);
    return service->frame().button(name);
}

} // namespace

Vec2 TouchControls::GetAxis(std::string_view name)
{
    const InputService* service = InputService::current();
    return service ? service->frame().axis(name) : Vec2(0.0f);
}

bool TouchControls::GetButtonDown(std::string_view name) { return latchOf(name).down; }
bool TouchControls::GetButton(std::string_view name) { return latchOf(name).held; }
bool TouchControls::GetButtonUp(std::string_view name) { return latchOf(name).up; }

} // namespace torvel
