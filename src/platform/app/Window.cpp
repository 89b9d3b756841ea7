#include "platform/app/Window.h"

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

#include <SDL2/SDL.h>

#include <string>
#include <string_view>

namespace torvel {
namespace {

bool startVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name.empty() || name == "dummy" || name == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

// An X server resets when its last client leaves and refuses connections
// while it does (Xvfb in tests, above all). So video starts once, on the
// first ask, and stays up for the life of the process: windows come and go on
// the one connection. A failed start is not retried either.
bool videoRunning()
{
    static const bool running = startVideo();
    return running;
}

void* glProc(const char* name) { return SDL_GL_GetProcAddress(name); }

void askForCoreContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

} // namespace

bool Window::displayAvailable() { return videoRunning(); }

std::unique_ptr<Window> Window::open(const WindowSettings& settings)
{
    if (!videoRunning()) {
        Log::warning("no display for a window");
        return nullptr;
    }
    askForCoreContext();
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->m_window.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags));
    if (!w->m_window) {
        Log::warning(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->m_context.reset(SDL_GL_CreateContext(w->m_window.get()));
    if (!w->m_context) {
        Log::warning(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->m_window.get(), w->m_context.get());
    // The loop paces itself; a blocking swap would add the display's wait to it.
    SDL_GL_SetSwapInterval(0);
    if (!gl().load(&glProc))
        return nullptr;
    w->m_contextToken = std::make_shared<int>(0);
    return w;
}

void Window::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

void Window::ContextDeleter::operator()(void* context) const { SDL_GL_DeleteContext(context); }

Window::~Window()
{
    m_contextToken.reset();
    m_context.reset();
    m_window.reset();
}

bool Window::pollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == SDL_GetWindowID(m_window.get())))
            m_closeRequested = true;
        for (auto& listener : m_listeners)
            listener(event);
    }
    return !m_closeRequested;
}

void Window::swapBuffers() { SDL_GL_SwapWindow(m_window.get()); }

glm::ivec2 Window::size() const
{
    glm::ivec2 s(0);
    SDL_GetWindowSize(m_window.get(), &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const
{
    glm::ivec2 s(0);
    SDL_GL_GetDrawableSize(m_window.get(), &s.x, &s.y);
    return s;
}

void Window::setSize(int width, int height) { SDL_SetWindowSize(m_window.get(), width, height); }

bool Window::isFullscreen() const { return (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(m_window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// The display's mode closest to the asked size; a display without such modes
// (a virtual one) keeps the desktop's, full screen all the same.
void Window::setFullscreenResolution(int width, int height)
{
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    const int display = SDL_GetWindowDisplayIndex(m_window.get());
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) != nullptr &&
        SDL_SetWindowDisplayMode(m_window.get(), &closest) == 0 &&
        SDL_SetWindowFullscreen(m_window.get(), SDL_WINDOW_FULLSCREEN) == 0)
        return;
    setFullscreen(true);
}

// SDL's own controller database knows most pads; a player's file (the
// community's gamecontrollerdb.txt format) beside the settings adds more.
// Pads plugged in later arrive as device events, which the keyboard and
// gamepad source opens.
void Window::startGameControllers(const std::string& extraMappingsFile)
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning(std::string("no gamepad support: ") + SDL_GetError());
        return;
    }
    if (!extraMappingsFile.empty() && SDL_GameControllerAddMappingsFromFile(extraMappingsFile.c_str()) > 0)
        Log::info("gamepad mappings read from " + extraMappingsFile);
}

} // namespace torvel
