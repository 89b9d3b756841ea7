/*
 * Turns the reports of the scene's input sources into one state for the frame. In latch() each
 * source is polled through a SlotFeed, which writes to that source's own slot; button changes also
 * go to a holder count shared by the sources, and an edge is queued when that count leaves or
 * reaches zero. After the polling, one queued edge per button is moved into the frame, the axes
 * are summed, and a recorder, if set, gets the finished frame.
 */
#include "platform/input/InputService.h"

#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchControlNames.h"
#include "platform/scene/Scene.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace torvel {
namespace {

// A vector already on the circle stays as it is, so a recorded value replays
// bit for bit instead of being normalised a second time.
constexpr float kUnitSlack = 1e-5f;

Vec2 clampToUnitCircle(Vec2 v)
{
    // Compares squared lengths, so the root is taken only when the vector is scaled: (3, 4) has 25
    // and becomes (0.6, 0.8), while (0.5, 0.5) has 0.5 and stays.
    const float length2 = glm::dot(v, v);
    return length2 > 1.0f + kUnitSlack ? v / std::sqrt(length2) : v;
}

} // namespace

class InputService::SlotFeed final : public InputFeed {
public:
    SlotFeed(InputService& service, Slot& slot) : m_service(service), m_slot(slot) {}

    void press(std::string_view button) override { m_service.pressed(m_slot, button); }
    void release(std::string_view button) override { m_service.released(m_slot, button); }
    void setAxis(std::string_view axis, Vec2 value) override
    {
        auto it = m_slot.axes.find(axis);
        if (it == m_slot.axes.end())
            m_slot.axes.emplace(std::string(axis), value);
        else
            it->second = value;
    }

private:
    InputService& m_service;
    Slot& m_slot;
};

InputService::InputService() = default;

InputService::~InputService() = default;

InputService* InputService::current()
{
    const Scene* scene = Scene::current();
    return scene ? of(*scene) : nullptr;
}

InputService* InputService::of(const Scene& scene) { return scene.service<InputService>(); }

void InputService::setRecorder(std::unique_ptr<InputRecorder> recorder) { m_recorder = std::move(recorder); }

std::unique_ptr<InputRecorder> InputService::takeRecorder() { return std::move(m_recorder); }

void InputService::setReplay(std::shared_ptr<ScriptedInput> script)
{
    m_replay = addSource(std::move(script));
}

void InputService::input(Scene& scene)
{
    latch(InputTime{scene.clock().exactRealtime(), scene.clock().unscaledDeltaTime()});
}

void InputService::latch(const InputTime& time)
{
    for (auto& slot : m_slots) {
        SlotFeed feed(*this, slot);
        slot.source->poll(time, feed);
    }
    m_frame.beginFrame();
    applyPendingEdges();
    mergeAxes();
    if (m_recorder)
        m_recorder->record(time, m_frame);
}

void InputService::pressed(Slot& slot, std::string_view button)
{
    // The set drops a second press from the same source, so a source counts at most once in
    // m_holders.
    if (!slot.held.emplace(button).second)
        return;
    auto it = m_holders.find(button);
    if (it == m_holders.end())
        it = m_holders.emplace(std::string(button), 0).first;
    if (++it->second == 1)
        m_pending[it->first].push_back(Edge::Down);
}

void InputService::released(Slot& slot, std::string_view button)
{
    auto held = slot.held.find(button);
    if (held == slot.held.end())
        return;
    slot.held.erase(held);
    // The button was in this slot's set, so pressed() has already made its count and the lookup
    // finds it.
    auto it = m_holders.find(button);
    if (--it->second == 0)
        m_pending[it->first].push_back(Edge::Up);
}

void InputService::applyPendingEdges()
{
    // Press, release, press before one poll come out as Down, Up, Down over three frames.
    for (auto& [button, edges] : m_pending) {
        if (edges.empty())
            continue;
        ButtonLatch& latch = m_frame.buttonSlot(button);
        const bool down = edges.front() == Edge::Down;
        edges.pop_front();
        latch.down = down;
        latch.up = !down;
        latch.held = down;
    }
}

void InputService::mergeAxes()
{
    for (auto name : touch::kAxes) {
        Vec2 sum(0.0f);
        for (const auto& slot : m_slots)
            if (auto it = slot.axes.find(name); it != slot.axes.end())
                sum += it->second;
        // Two sources pushing (1, 0) sum to (2, 0), clamped to (1, 0); the touchpad sum is a
        // distance and keeps its length.
        m_frame.setAxis(name, name == touch::kJoystick ? clampToUnitCircle(sum) : sum);
    }
}

void InputService::noteButtonRead(std::string_view button)
{
    // Looking up by the view first means a repeated read builds no string.
    if (m_buttonsRead.find(button) == m_buttonsRead.end())
        m_buttonsRead.emplace(button);
}

} // namespace torvel
