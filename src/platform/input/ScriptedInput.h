#pragma once
// Replays an input script into the touch controls: in each frame's poll, every
// event whose time has come (at or before the frame's real time) is fed in
// file order. Axis values hold until the script sets them again; a button
// pressed and released at the same time still gives one frame of Down. The
// run's loop takes the recorded frame steps one by one (takeStep), so the
// events meet the frames they were recorded on.
#include "platform/input/InputScript.h"
#include "platform/input/InputSource.h"

#include <memory>
#include <optional>

namespace torvel {

class ScriptedInput final : public InputSource {
public:
    // Events within this much of a frame's time belong to it, so "1.00" fires
    // on the frame the clock reaches 1 s even after rounding in the sum of steps.
    static constexpr double kTimeTolerance = 1e-5;

    explicit ScriptedInput(InputScript script);
    // Throws InputScriptError.
    static std::shared_ptr<ScriptedInput> fromFile(const std::filesystem::path& file);

    void poll(const InputTime& time, InputFeed& feed) override;

    bool finished() const { return m_next >= m_script.events().size(); }
    // The next recorded frame step; none once they are used up or for a
    // script without steps.
    std::optional<float> takeStep();
    const InputScript& script() const { return m_script; }

private:
    InputScript m_script;
    std::size_t m_next = 0;
    std::size_t m_nextStep = 0;
};

} // namespace torvel
