#pragma once
// What startRoutine gives back: it can stop the routine and tell whether it still
// runs. Holding a handle never keeps a routine alive.
#include <memory>

namespace torvel {

struct RoutineState;

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}

    bool running() const;
    void stop();

private:
    std::weak_ptr<RoutineState> m_state;
};

} // namespace torvel
