/*
 * Joins a scene's events to an output stream: event() looks up the scene's trace service,
 * startLine() stamps a line from the clock, and write() puts out the finished line and flushes it.
 */
#include "platform/trace/GameplayTrace.h"

#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"

#include <fstream>
#include <stdexcept>

namespace torvel {

GameplayTrace::GameplayTrace(const Clock& clock, std::shared_ptr<std::ostream> out)
    : m_clock(clock), m_out(std::move(out))
{
}

std::unique_ptr<std::ostream> GameplayTrace::openFile(const std::filesystem::path& file)
{
    // Binary mode keeps line breaks as a single byte on every platform; an existing file is
    // emptied.
    auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*out)
        throw std::runtime_error("cannot write the trace file " + file.string());
    return out;
}

TraceEvent GameplayTrace::event(const Scene& scene, std::string_view name)
{
    return TraceEvent(scene.service<GameplayTrace>(), name);
}

TraceLine GameplayTrace::startLine(std::string_view name) const
{
    return TraceLine(m_clock.frameCount(), m_clock.exactTime(), name);
}

void GameplayTrace::write(const TraceLine& line)
{
    *m_out << line.finish();
    m_out->flush();
}

} // namespace torvel
