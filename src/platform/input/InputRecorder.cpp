/*
 * Turns each frame into script lines: one step line, then the axes that changed and the button
 * edges. The constructor writes a header, record runs once per frame, and finish closes the file
 * at the end. Every write passes through writeLine, and noteFailure turns the first stream error
 * into m_failed, after which nothing more is written.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/input/InputFrame.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptError.h"

#include <cmath>
#include <fstream>

namespace torvel {
namespace {

// Microseconds keep the text short and still sit well inside the replay's
// tolerance of a frame's time.
double toMicroseconds(double seconds) { return std::round(seconds * 1e6) / 1e6; }

} // namespace

std::unique_ptr<InputRecorder> InputRecorder::toFile(const std::filesystem::path& file)
{
    auto out = std::make_shared<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*out)
        throw InputScriptError(file.string(), 0, "cannot create the input recording");
    return std::make_unique<InputRecorder>(std::move(out), file.string());
}

InputRecorder::InputRecorder(std::shared_ptr<std::ostream> out, std::string name)
    : m_out(std::move(out)), m_name(std::move(name))
{
    // The leading # makes this a comment to InputScript, so a replay skips it.
    writeLine("# touch input recorded by torvel: <seconds> step <frame seconds> | axis <name> <x> <y> | down "
              "<button> | up <button>");
}

void InputRecorder::record(const InputTime& time, const InputFrame& frame)
{
    if (m_failed)
        return;
    const double stamp = toMicroseconds(time.realtime);
    writeLine(InputScript::formatStep(stamp, time.deltaTime));
    writeChanges(stamp, frame);
    // Buffered text may fail only when it is flushed, so the stream is checked again after this.
    if (!m_failed)
        m_out->flush();
    noteFailure();
}

bool InputRecorder::finish()
{
    if (!m_failed)
        m_out->flush();
    // The stream can be of any kind, and only a file is closed. Closing comes before the last
    // check because it can fail too.
    if (auto* file = dynamic_cast<std::ofstream*>(m_out.get()); file != nullptr && file->is_open())
        file->close();
    noteFailure();
    return !m_failed;
}

void InputRecorder::noteFailure()
{
    if (m_failed || *m_out)
        return;
    m_failed = true;
    Log::error("cannot write the input recording; recording stops", m_name);
}

void InputRecorder::writeChanges(double time, const InputFrame& frame)
{
    InputScriptEvent event;
    event.time = time;
    for (const auto& [name, value] : frame.axes()) {
        auto last = m_lastAxes.find(name);
        // An axis not recorded yet counts as zero, as in a new InputFrame. Values of 0, 0.5, 0.5
        // and 0 over four frames therefore write two lines.
        const Vec2 before = last == m_lastAxes.end() ? Vec2(0.0f) : last->second;
        if (value == before)
            continue;
        m_lastAxes.insert_or_assign(name, value);
        event.kind = InputScriptEvent::Kind::Axis;
        event.name = name;
        event.value = value;
        writeLine(InputScript::formatEvent(event));
    }
    for (const auto& [name, latch] : frame.buttons()) {
        if (!latch.down && !latch.up)
            continue;
        event.kind = latch.down ? InputScriptEvent::Kind::Down : InputScriptEvent::Kind::Up;
        event.name = name;
        writeLine(InputScript::formatEvent(event));
    }
}

void InputRecorder::writeLine(const std::string& line)
{
    if (m_failed)
        return;
    *m_out << line << '\n';
    noteFailure();
}

} // namespace torvel
