#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context that is
// current on the main thread for the window's whole life, resizable, in a
// window or full screen. It pumps SDL's events each frame, passes every event
// to the listeners (input, GUI) and remembers a close request.
#include "platform/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace torvel {

struct WindowSettings {
    std::string title = "Torvel";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
};

class Window {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    // Whether a window can be opened here: SDL's video starts on a real
    // display driver (not the dummy or offscreen one). Asked once a process;
    // video then stays up until exit.
    static bool displayAvailable();
    // Nothing, with the reason logged, when the window or a GL 3.3 core
    // context cannot be had; the caller then runs headless.
    static std::unique_ptr<Window> open(const WindowSettings& settings);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; false once the player asked to close.
    bool pollEvents();
    bool closeRequested() const { return m_closeRequested; }
    void requestClose() { m_closeRequested = true; }
    void swapBuffers();

    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;  // pixels, which may differ from size() on high-density screens
    void setSize(int width, int height);
    bool isFullscreen() const;
    void setFullscreen(bool on);
    // Full screen in the display mode nearest to this size.
    void setFullscreenResolution(int width, int height);
    // Gamepads, with SDL's mapping database and an optional file of more
    // mappings (missing: ignored). Call once the window is open.
    static void startGameControllers(const std::string& extraMappingsFile);

    void addEventListener(EventListener listener) { m_listeners.push_back(std::move(listener)); }
    // The listeners belong to the scene shown; a scene put in its place drops them first.
    void clearEventListeners() { m_listeners.clear(); }
    SDL_Window* sdlWindow() const { return m_window.get(); }
    void* glContext() const { return m_context.get(); }
    // Expires when the GL context is destroyed, for services that outlive it.
    std::weak_ptr<const void> contextToken() const { return m_contextToken; }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct ContextDeleter {
        void operator()(void* context) const;
    };

    Window() = default;

    // Declared in this order so the context goes before its window.
    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<void, ContextDeleter> m_context;
    std::shared_ptr<const void> m_contextToken;
    std::vector<EventListener> m_listeners;
    bool m_closeRequested = false;
};

} // namespace torvel
