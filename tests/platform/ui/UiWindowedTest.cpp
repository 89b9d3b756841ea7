// With a real window the UI draws through the SDL2 + OpenGL3 backends: a panel
// of the canvas shows up in the frame buffer where it was laid out. Needs a
// display (CI runs the suite under xvfb-run); skipped without one.
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiService.h"
#include "platform/ui/UiTestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

namespace torvel {
namespace {

using GlClearColor = void (*)(float, float, float, float);
using GlClear = void (*)(unsigned int);
using GlReadPixels = void (*)(int, int, int, int, unsigned int, unsigned int, void*);
constexpr unsigned int kColorBufferBit = 0x4000;
constexpr unsigned int kRgba = 0x1908;
constexpr unsigned int kUnsignedByte = 0x1401;

class WindowedUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no display: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("ui test", 0, 0, 320, 180, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context)
            GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
    }
    void TearDown() override
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        // Video stays up for the life of the process, as Window keeps it:
        // quitting it unloads the GL driver, and what the driver still holds
        // would then read as leaked.
    }

    std::array<unsigned char, 4> pixel(int x, int yFromTop)
    {
        std::array<unsigned char, 4> rgba{};
        auto readPixels = reinterpret_cast<GlReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
        readPixels(x, 180 - 1 - yFromTop, 1, 1, kRgba, kUnsignedByte, rgba.data());
        return rgba;
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

TEST_F(WindowedUi, CanvasPanelIsDrawnWhereItIsLaidOut)
{
    test::UiTestWorld world;
    ASSERT_TRUE(world.ui.attachWindow(window, context));
    SceneObject& panel = world.widgetObject("Red", world.canvasObject, Vec2(0, 0), Vec2(640, 720));
    panel.addComponent<UiPanel>().color = Vec4(1, 0, 0, 1);
    reinterpret_cast<GlClearColor>(SDL_GL_GetProcAddress("glClearColor"))(0, 0, 1, 1);
    for (int i = 0; i < 3; ++i) {
        reinterpret_cast<GlClear>(SDL_GL_GetProcAddress("glClear"))(kColorBufferBit);
        world.frame();
    }
    const auto left = pixel(40, 90);
    const auto right = pixel(280, 90);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 50);
    EXPECT_LT(right[0], 50);
    EXPECT_GT(right[2], 200);
    world.ui.detachWindow();
}

} // namespace
} // namespace torvel
