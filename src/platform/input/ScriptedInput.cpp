/*
 * Walks the script with two independent cursors that only move forward: poll feeds events by time,
 * and takeStep hands out frame steps by count.
 */
#include "platform/input/ScriptedInput.h"

namespace torvel {

ScriptedInput::ScriptedInput(InputScript script) : m_script(std::move(script)) {}

std::shared_ptr<ScriptedInput> ScriptedInput::fromFile(const std::filesystem::path& file)
{
    return std::make_shared<ScriptedInput>(InputScript::fromFile(file));
}

void ScriptedInput::poll(const InputTime& time, InputFeed& feed)
{
    const auto& events = m_script.events();
    // Stops at the first event not yet due, so one poll may take several events or none. At a real
    // time of 0.999995 an event at 1.0 is due, since the sum is 1.000005.
    while (m_next < events.size() && events[m_next].time <= time.realtime + kTimeTolerance) {
        const InputScriptEvent& event = events[m_next++];
        switch (event.kind) {
        case InputScriptEvent::Kind::Axis:
            feed.setAxis(event.name, event.value);
            break;
        case InputScriptEvent::Kind::Down:
            feed.press(event.name);
            break;
        case InputScriptEvent::Kind::Up:
            feed.release(event.name);
            break;
        }
    }
}

std::optional<float> ScriptedInput::takeStep()
{
    const auto& steps = m_script.steps();
    if (m_nextStep >= steps.size())
        return std::nullopt;
    return steps[m_nextStep++];
}

} // namespace torvel
