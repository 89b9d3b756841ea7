#pragma once
// The touch controls of one scene. Owns its sources (on-screen controls,
// keyboard and gamepad, input scripts), an optional recorder and the script
// being replayed, whose recorded steps the run's loop reads. In the input
// stage of every frame it polls the sources and latches the frame's state:
// a button is held while any source holds it; each press and each release is
// seen as Down or Up for exactly one frame, one edge per button per frame, so a
// press and release that fall in the same frame become Down in this frame and
// Up in the next. The joystick is the sum of the sources clamped to the unit
// circle; the touchpad is the sum of this frame's drags.
//
// TouchControls reads the service of the current scene (Scene::current): the
// one running its frame, else the one whose frame ran last.
#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"
#include "platform/scene/SceneService.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class InputRecorder;
class ScriptedInput;

class InputService final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Input; }
    InputService();
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    // The service TouchControls reads, or nullptr when the current scene has none.
    static InputService* current();
    static InputService* of(const Scene& scene);

    // Shared, so a device can outlive the scene and the app can keep a
    // weak handle to feed it events.
    template <class T>
    std::shared_ptr<T> addSource(std::shared_ptr<T> source)
    {
        m_slots.push_back(Slot{source, {}, {}});
        return source;
    }
    // The first source of this type, or nullptr.
    template <class T>
    T* findSource() const
    {
        for (const Slot& slot : m_slots)
            if (auto* source = dynamic_cast<T*>(slot.source.get()))
                return source;
        return nullptr;
    }
    void setRecorder(std::unique_ptr<InputRecorder> recorder);
    // A scene loaded in place of this one records on into the same file.
    std::unique_ptr<InputRecorder> takeRecorder();
    // Adds the script as a source and keeps it as the run's replay: the loop
    // runs the frames by its steps.
    void setReplay(std::shared_ptr<ScriptedInput> script);
    // The replayed script, or nullptr.
    const std::shared_ptr<ScriptedInput>& replay() const { return m_replay; }

    void input(Scene& scene) override;
    // The input stage without a scene, for tools and tests that drive time themselves.
    void latch(const InputTime& time);

    const InputFrame& frame() const { return m_frame; }

    // Every button some reader has asked about since the service began: a
    // button shown on screen that nobody reads is a dead button.
    void noteButtonRead(std::string_view button);
    const std::set<std::string, std::less<>>& buttonsRead() const { return m_buttonsRead; }

private:
    struct Slot {
        std::shared_ptr<InputSource> source;
        std::set<std::string, std::less<>> held;
        std::map<std::string, Vec2, std::less<>> axes;
    };
    class SlotFeed;
    enum class Edge { Down, Up };

    void pressed(Slot& slot, std::string_view button);
    void released(Slot& slot, std::string_view button);
    void applyPendingEdges();
    void mergeAxes();

    std::vector<Slot> m_slots;
    std::map<std::string, int, std::less<>> m_holders;  // sources holding each button
    std::map<std::string, std::deque<Edge>, std::less<>> m_pending;
    InputFrame m_frame;
    std::set<std::string, std::less<>> m_buttonsRead;
    std::unique_ptr<InputRecorder> m_recorder;
    std::shared_ptr<ScriptedInput> m_replay;
};

} // namespace torvel
