#pragma once
// Writes an input script of a played session from what the touch controls
// latched: a step line for every frame (the real seconds it lasted), an axis
// line whenever an axis changes, a down or up line for every Down and Up,
// stamped with the frame's real time (to the microsecond). Replaying the
// script gives the same frames with the same latched input, because the replay
// runs its frames by the recorded steps, the service latches at most one edge
// per button per frame, and the recording keeps them on the frames where they
// were seen.
//
// Each frame's lines are flushed at once, so a session that ends abruptly
// keeps what it played. A write that fails is logged once and recording stops;
// the game goes on, and the run reports the failure when it ends.
#include "platform/core/Math.h"
#include "platform/input/InputSource.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace torvel {

class InputFrame;

class InputRecorder {
public:
    // Throws InputScriptError when the file cannot be created.
    static std::unique_ptr<InputRecorder> toFile(const std::filesystem::path& file);
    InputRecorder(std::shared_ptr<std::ostream> out, std::string name);

    void record(const InputTime& time, const InputFrame& frame);
    bool failed() const { return m_failed; }
    // Flushes and closes the file at the end of a run; false when any of the
    // recording failed to reach it (a full disk), so the run can say so.
    bool finish();

private:
    void writeChanges(double time, const InputFrame& frame);
    void writeLine(const std::string& line);
    void noteFailure();

    std::shared_ptr<std::ostream> m_out;
    std::string m_name;
    std::map<std::string, Vec2, std::less<>> m_lastAxes;
    bool m_failed = false;
};

} // namespace torvel
