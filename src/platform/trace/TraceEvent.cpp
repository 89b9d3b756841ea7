/*
 * Collects the fields of one event through chained calls and hands the line to the trace in the
 * destructor. The line is created only when there is a trace, and add() runs its writer only when
 * there is a line.
 */
#include "platform/trace/TraceEvent.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {

TraceEvent::TraceEvent(GameplayTrace* trace, std::string_view name) : m_trace(trace)
{
    // Frame and time are taken here, before any field is added.
    if (m_trace)
        m_line.emplace(m_trace->startLine(name));
}

TraceEvent::~TraceEvent()
{
    if (m_trace && m_line)
        m_trace->write(*m_line);
}

TraceEvent& TraceEvent::text(std::string_view key, std::string_view value)
{
    return add([&](TraceLine& line) { line.text(key, value); });
}

TraceEvent& TraceEvent::number(std::string_view key, double value)
{
    return add([&](TraceLine& line) { line.number(key, value); });
}

TraceEvent& TraceEvent::integer(std::string_view key, std::int64_t value)
{
    return add([&](TraceLine& line) { line.integer(key, value); });
}

TraceEvent& TraceEvent::flag(std::string_view key, bool value)
{
    return add([&](TraceLine& line) { line.flag(key, value); });
}

TraceEvent& TraceEvent::null(std::string_view key)
{
    return add([&](TraceLine& line) { line.null(key); });
}

TraceEvent& TraceEvent::object(std::string_view key, const SceneObject* value)
{
    // A missing object still writes its key, with a JSON null.
    return value ? text(key, value->name()) : null(key);
}

void TraceEvent::enumerationName(std::string_view key, std::type_index type, int value)
{
    // Reads the line unchecked; enumeration() calls this only after testing that it exists.
    m_line->text(key, TypeRegistry::instance().enumValueName(type, value));
}

} // namespace torvel
