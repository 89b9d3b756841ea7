#pragma once
// The gameplay trace of one scene: a service the run adds to the scene it
// plays when asked to (torvel --trace FILE). Components report what happens in
// play through GameplayTrace::event(scene(), name); each event becomes one
// line stamped with the scene's frame number and game time (TraceLine). A
// scene without the service drops every event at the cost of one lookup, and
// the fields are never formatted. Event names and fields: docs/trace.md.
#include "platform/scene/SceneService.h"
#include "platform/trace/TraceEvent.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

namespace torvel {

class Clock;
class Scene;

class GameplayTrace final : public SceneService {
public:
    // Lines go to `out`, flushed one by one so a run that dies keeps what led
    // to it. A scene loaded in place of another writes on to the same stream.
    GameplayTrace(const Clock& clock, std::shared_ptr<std::ostream> out);
    // Throws std::runtime_error when the file cannot be written.
    static std::unique_ptr<std::ostream> openFile(const std::filesystem::path& file);

    // An event of the scene's trace, written when the returned value goes at
    // the end of the statement; empty (and free) when the scene has no trace.
    static TraceEvent event(const Scene& scene, std::string_view name);

    TraceLine startLine(std::string_view name) const;
    void write(const TraceLine& line);

private:
    const Clock& m_clock;  // the owning scene's, which outlives its services
    std::shared_ptr<std::ostream> m_out;
};

} // namespace torvel
