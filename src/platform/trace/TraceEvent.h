#pragma once
// One event on its way into a gameplay trace, built in a single statement:
//   GameplayTrace::event(scene(), "money").integer("change", 10).integer("money", total);
// The fields keep the order they are added in; the line is written when the
// event goes, at the end of the statement. Without a trace every call returns
// at once. Neither copied nor moved, so it cannot outlive the statement or the
// trace it writes to.
#include "platform/trace/TraceLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace torvel {

class GameplayTrace;
class SceneObject;

class TraceEvent {
public:
    TraceEvent(GameplayTrace* trace, std::string_view name);
    ~TraceEvent();
    TraceEvent(const TraceEvent&) = delete;
    TraceEvent& operator=(const TraceEvent&) = delete;

    explicit operator bool() const { return m_line.has_value(); }

    TraceEvent& text(std::string_view key, std::string_view value);
    TraceEvent& number(std::string_view key, double value);
    TraceEvent& integer(std::string_view key, std::int64_t value);
    TraceEvent& flag(std::string_view key, bool value);
    TraceEvent& null(std::string_view key);
    // The object's name, or null for none.
    TraceEvent& object(std::string_view key, const SceneObject* value);
    // The value's name as its enumeration was registered for the scene data.
    template <class E>
    TraceEvent& enumeration(std::string_view key, E value)
    {
        if (m_line)
            enumerationName(key, typeid(E), static_cast<int>(value));
        return *this;
    }

private:
    template <class F>
    TraceEvent& add(F&& write)
    {
        if (m_line)
            write(*m_line);
        return *this;
    }
    void enumerationName(std::string_view key, std::type_index type, int value);

    GameplayTrace* m_trace;  // lives as long as the scene; this event only as long as its statement
    std::optional<TraceLine> m_line;
};

} // namespace torvel
