#pragma once
// A touch-input script: timed axis and button events, one a line, in the text
// format of docs/input-script.md ("0.50 axis Joystick 0 1", "1.00 down
// punchBtn", "1.10 up punchBtn", "# comment"), and the frames' steps of a
// recorded session ("0.016667 step 0.016666668"), which a replay runs its
// frames by. Times are seconds of the scene's real clock and never go
// backwards. Parsing throws InputScriptError naming the file and line;
// InputRecorder writes the same format.
#include "platform/core/Math.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

struct InputScriptEvent {
    enum class Kind { Axis, Down, Up };

    double time = 0.0;
    Kind kind = Kind::Axis;
    std::string name;
    Vec2 value{0.0f};  // axis events only
    int line = 0;

    bool operator==(const InputScriptEvent&) const = default;
};

class InputScript {
public:
    static constexpr std::string_view kAxisWord = "axis";
    static constexpr std::string_view kDownWord = "down";
    static constexpr std::string_view kUpWord = "up";
    static constexpr std::string_view kStepWord = "step";

    // Read line by line: a line longer than kMaxLineLength, or more than
    // kMaxLines lines, is an error naming the file and line, so an endless or
    // binary file (a device, a folder) is refused instead of read into memory.
    static constexpr std::size_t kMaxLineLength = 4096;
    static constexpr int kMaxLines = 1 << 22;
    static InputScript fromFile(const std::filesystem::path& file);
    // sourceName stands for the file in error messages.
    static InputScript fromText(std::string_view text, const std::string& sourceName);

    const std::vector<InputScriptEvent>& events() const { return m_events; }
    // Real seconds of each recorded frame, in order; empty for a script
    // written by hand, which plays on the fixed headless step.
    const std::vector<float>& steps() const { return m_steps; }
    // Real seconds the recorded frames lasted in all, summed as the clock sums them.
    double stepsDuration() const;
    // Time of the last event; 0 for an empty script.
    double endTime() const { return m_events.empty() ? 0.0 : m_events.back().time; }

    // Shortest text that reads back to the same number, so a recording replays exactly.
    static std::string formatNumber(double value);
    static std::string formatNumber(float value);
    static std::string formatEvent(const InputScriptEvent& event);
    // The line of a frame that brought the clock to `time` and lasted `step`.
    static std::string formatStep(double time, float step);

private:
    // Adds one line's event or step; `lastTime` is the time of the line above.
    void addLine(std::string_view line, int lineNumber, const std::string& sourceName, double& lastTime);

    std::vector<InputScriptEvent> m_events;
    std::vector<float> m_steps;
};

} // namespace torvel
