#pragma once
// A source that a test drives by hand: presses, releases and axis values are
// queued and handed to the feed at the next poll, in order, as a device would.
#include "platform/input/InputSource.h"

#include <functional>
#include <string>
#include <vector>

namespace torvel::test {

class ManualInputSource final : public InputSource {
public:
    void press(std::string button)
    {
        m_queued.push_back([button](InputFeed& feed) { feed.press(button); });
    }
    void release(std::string button)
    {
        m_queued.push_back([button](InputFeed& feed) { feed.release(button); });
    }
    void setAxis(std::string axis, Vec2 value)
    {
        m_queued.push_back([axis, value](InputFeed& feed) { feed.setAxis(axis, value); });
    }

    void poll(const InputTime&, InputFeed& feed) override
    {
        for (auto& action : m_queued)
            action(feed);
        m_queued.clear();
    }

private:
    std::vector<std::function<void(InputFeed&)>> m_queued;
};

} // namespace torvel::test
