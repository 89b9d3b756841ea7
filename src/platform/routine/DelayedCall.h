#pragma once
// A one-shot callback after a number of seconds of game or real time, not tied
// to any object: it still runs when the object that asked for it is hidden.
// Callbacks capture Refs, never raw pointers.
#include <functional>
#include <memory>

namespace torvel {

class Scene;

enum class TimeKind { Game, Real };

class DelayedCall {
public:
    DelayedCall() = default;

    static DelayedCall after(Scene& scene, float seconds, std::function<void()> callback,
                             TimeKind clock = TimeKind::Game);

    void cancel();
    bool pending() const;

private:
    explicit DelayedCall(std::weak_ptr<bool> alive) : m_alive(std::move(alive)) {}
    std::weak_ptr<bool> m_alive;  // true while it waits
};

} // namespace torvel
