#pragma once
// A headless scene with the UI service, a pointer that clicks through ImGui the
// way a player would (press in one frame, release in the next), and a receiver
// that counts the operations widgets call on it.
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiService.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace torvel::test {

class UiCallRecorder : public Component {
public:
    std::vector<std::string> calls;
    std::vector<Args> args;

    void Pressed(const Args& a) { note("Pressed", a); }
    void Changed(const Args& a) { note("Changed", a); }

    int count(const std::string& name) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == name ? 1 : 0;
        return n;
    }

private:
    void note(const char* name, const Args& a)
    {
        calls.push_back(name);
        args.push_back(a);
    }
};

inline const ComponentType<UiCallRecorder> kUiCallRecorderType = ComponentType<UiCallRecorder>("UiCallRecorder")
                                                                      .operation("Pressed", &UiCallRecorder::Pressed)
                                                                      .operation("Changed", &UiCallRecorder::Changed);

class UiTestWorld : public TestWorld {
public:
    UiService& ui = scene.addService<UiService>();
    SceneObject& canvasObject = makeCanvas();

    // An object under parent placed by its top-left corner in canvas units
    // (the display is the 1280 x 720 reference, so units are pixels).
    SceneObject& widgetObject(const std::string& name, SceneObject& parent, Vec2 topLeft, Vec2 size)
    {
        SceneObject& o = scene.createObject(name, &parent);
        UiRect& rect = o.addComponent<UiRect>();
        rect.anchor = Vec2(0.0f);
        rect.pivot = Vec2(0.0f);
        rect.position = topLeft;
        rect.size = size;
        return o;
    }

    void press(Vec2 at, int pointer = PointerRouter::kMouse)
    {
        // ImGui finds the hovered window from the frame before.
        if (scene.clock().frameCount() == 0)
            frame();
        ui.pointerMove(pointer, at);
        ui.pointerDown(pointer, at);
        frame();
    }
    void release(Vec2 at, int pointer = PointerRouter::kMouse)
    {
        ui.pointerMove(pointer, at);
        ui.pointerUp(pointer, at);
        frame();
    }
    void click(Vec2 at)
    {
        press(at);
        release(at);
    }

private:
    SceneObject& makeCanvas();
};

} // namespace torvel::test
