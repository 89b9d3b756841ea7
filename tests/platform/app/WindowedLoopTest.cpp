// The windowed loop in a real window. Needs a display: run the suite under
// `xvfb-run -a`; without one the cases skip.
#include "platform/app/WindowedLoop.h"

#include "platform/app/Window.h"
#include "platform/core/FrameRate.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace torvel {
namespace {

// Gives each case a scene drawn into a real 64 by 48 window through a main camera. A skip or a
// failed assertion in SetUp() keeps the test body from running, which is why the cases use
// m_window without checking it.
class WindowedLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Window::displayAvailable())
            GTEST_SKIP() << "no display; run the suite under xvfb-run -a";
        WindowSettings settings;
        settings.width = 64;
        settings.height = 48;
        m_window = Window::open(settings);
        ASSERT_TRUE(m_window);
        installRenderer(m_scene, *m_window);
        m_scene.createObject("Camera").addComponent<Camera>().isMain = true;
        m_savedRate = FrameRate::target();
        FrameRate::setTarget(50);
    }
    void TearDown() override { FrameRate::setTarget(m_savedRate); }

    // Members are destroyed in reverse order, so the window goes before the scene; whatever the
    // renderer keeps in the scene has to cope with a context that is already gone.
    Scene m_scene;
    std::unique_ptr<Window> m_window;
    int m_savedRate = 0;
};

TEST_F(WindowedLoopTest, RunsForTheSecondsAskedThenWritesTheScreenshot)
{
    const auto file = std::filesystem::temp_directory_path() / "torvel_loop_test.png";
    // A file left by an earlier run would make the exists() check below pass without a new
    // screenshot.
    std::filesystem::remove(file);
    WindowedRun run;
    run.seconds = 0.3;
    run.screenshotFile = file.string();
    EXPECT_EQ(runWindowed(m_scene, *m_window, run), 0);
    EXPECT_GE(m_scene.clock().exactRealtime(), 0.3 - 1e-6);
    // 0.3 s at 50 frames a second is about 15 frames; 20 leaves some slack and still catches a
    // loop that does not wait.
    EXPECT_LE(m_scene.clock().frameCount(), 20) << "paced at 50 frames a second, not as fast as possible";
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

TEST_F(WindowedLoopTest, StopsWhenTheCallerSaysSo)
{
    WindowedRun run;
    int frames = 0;
    // Asked before a frame runs: the first three calls give true and the fourth, with frames at 4,
    // gives false, so three frames are counted. Asking after each frame would let a fourth one
    // through.
    run.keepRunning = [&] { return ++frames <= 3; };
    EXPECT_EQ(runWindowed(m_scene, *m_window, run), 0);
    EXPECT_EQ(m_scene.clock().frameCount(), 3);
}

TEST_F(WindowedLoopTest, UnwritableScreenshotIsAFailedRun)
{
    WindowedRun run;
    run.seconds = 0.05;
    run.screenshotFile = "no-such-directory/shot.png";
    // The loop itself ends normally here; the failed write alone turns the result from 0 into 1.
    EXPECT_EQ(runWindowed(m_scene, *m_window, run), 1);
}

TEST(WindowTest, OpensWithAGlContextAndTheAskedSize)
{
    if (!Window::displayAvailable())
        GTEST_SKIP() << "no display; run the suite under xvfb-run -a";
    WindowSettings settings;
    settings.width = 100;
    settings.height = 80;
    auto window = Window::open(settings);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->drawableSize(), glm::ivec2(100, 80));
    EXPECT_NE(window->glContext(), nullptr);
    auto token = window->contextToken();
    EXPECT_FALSE(token.expired());
    // The token observes the context without keeping it alive, so destroying the window is enough
    // to expire it.
    window.reset();
    EXPECT_TRUE(token.expired()) << "services learn that the context is gone";
}

TEST(WindowTest, WithoutADisplayThereIsNoWindowToOpen)
{
    // In a fresh process: video, once started, stays up for the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so removing the display variables does not affect the
    // other tests. Its verdict has to come back as the exit code: 0 only if no display is reported
    // and open() also returns null.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            const bool none = !Window::displayAvailable() && Window::open({}) == nullptr;
            std::exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace torvel
