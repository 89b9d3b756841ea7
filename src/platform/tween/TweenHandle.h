#pragma once
// What start() gives back: a handle that reads stopped once the tween has
// ended, was stopped, or its target object is gone. Holding one keeps nothing alive.
#include <memory>

namespace torvel {

class ValueTween;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<ValueTween> tween) : m_tween(std::move(tween)) {}

    bool running() const;
    // Leaves the target where the tween has brought it; no completion callback.
    void stop();

private:
    std::weak_ptr<ValueTween> m_tween;
};

} // namespace torvel
