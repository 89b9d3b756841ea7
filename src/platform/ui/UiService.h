#pragma once
// The UI of a scene on Dear ImGui. Owns the ImGui context and runs one ImGui
// frame per scene frame around the drawGui hooks: beginGui draws every shown
// Canvas (in sortOrder) and the world labels, runs the actions the widgets
// triggered, hands the shown touch zones to the touch surface and leaves one
// full-screen ImGui window open, so drawGui code may call ImGui directly (or
// open windows of its own); endGui closes the frame and, with a window, draws
// it with the OpenGL3 backend. Headless there is no backend but the same
// frames run with a built font atlas, so widget logic and tests do not depend
// on a display: tests press pointers through pointerDown/Move/Up. Windowed,
// attachWindow binds the SDL2 + OpenGL3 backends to the app's window and
// handleSdlEvent turns mouse and finger events into pointers.
#include "platform/scene/SceneService.h"
#include "platform/ui/PixelRect.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/TouchPlacement.h"
#include "platform/ui/UiView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct ImGuiContext;
struct ImFont;
struct SDL_Window;
union SDL_Event;

namespace torvel {

class WorldLabel;

class UiService final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Gui; }
    struct Options {
        Vec2 displaySize{1280.0f, 720.0f};  // headless; a window reports its own
        // Load a font with Japanese glyphs (slow to build: windowed runs want it,
        // most tests do not).
        bool japaneseFont = false;
        // Texts whose glyphs must be in the atlas beside the common Japanese set.
        std::string extraGlyphs;
    };

    UiService();
    explicit UiService(Options options);
    ~UiService() override;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    // The window and context stay the app's; call detachWindow before they go.
    bool attachWindow(SDL_Window* window, void* glContext);
    void detachWindow();
    void handleSdlEvent(const SDL_Event& event);

    void setDisplaySize(const Vec2& size) { m_displaySize = size; }
    Vec2 displaySize() const { return m_displaySize; }

    void pointerDown(int pointerId, const Vec2& screen) { m_router.down(pointerId, screen); }
    void pointerMove(int pointerId, const Vec2& screen) { m_router.move(pointerId, screen); }
    void pointerUp(int pointerId, const Vec2& screen) { m_router.up(pointerId, screen); }

    // Hidden on-screen controls are neither drawn nor touched.
    void setTouchControlsShown(bool shown) { m_touchControlsShown = shown; }
    bool touchControlsShown() const { return m_touchControlsShown; }
    void setTouchPlacements(TouchPlacements placements) { m_touchPlacements = std::move(placements); }
    // The touch controls drawn in the last frame, where they were drawn.
    const std::vector<TouchZone>& shownTouchZones() const { return m_frameZones; }
    void setTouchSurface(std::shared_ptr<TouchSurface> surface) { m_router.setSurface(std::move(surface)); }
    // Where world labels get their view; by default the camera drawn last.
    void setViewSource(UiViewSource source) { m_viewSource = std::move(source); }
    // The texts of the world labels drawn in the last frame, far to near.
    const std::vector<std::string>& drawnLabels() const { return m_drawnLabels; }
    bool hasJapaneseGlyphs() const { return m_japaneseLoaded; }
    // Whether the UI font draws this character itself (not as the fallback box).
    bool hasGlyph(char32_t character) const;

    void beginGui(Scene& scene) override;
    void endGui(Scene& scene) override;

private:
    void buildFonts();
    bool loadJapaneseFont();
    void startImGuiFrame(Scene& scene);
    void drawCanvases(Scene& scene, std::vector<PixelRect>& claims);
    struct PlacedLabel {
        const WorldLabel* label = nullptr;
        std::string text;
        float size = 0.0f;
        PixelRect box;
    };
    void drawWorldLabels(Scene& scene);
    static bool hiddenFromEye(Scene& scene, const WorldLabel& label, const Vec3& eye);
    static void liftOverlapping(std::vector<PlacedLabel>& farToNear);
    std::vector<PixelRect> windowRects() const;

    bool m_touchControlsShown = true;
    TouchPlacements m_touchPlacements;
    struct ContextDeleter {
        void operator()(ImGuiContext* context) const;
    };

    Options m_options;
    std::vector<char> m_fontData;     // must outlive the context's atlas
    std::vector<unsigned short> m_glyphRanges;
    std::unique_ptr<ImGuiContext, ContextDeleter> m_context;
    ImFont* m_font = nullptr;         // owned by the context's atlas
    SDL_Window* m_window = nullptr;   // the app's; set between attach and detach
    bool m_japaneseLoaded = false;
    bool m_inFrame = false;
    Vec2 m_displaySize;
    PointerRouter m_router;
    std::vector<PixelRect> m_frameClaims;
    std::vector<TouchZone> m_frameZones;
    UiViewSource m_viewSource;
    std::vector<std::string> m_drawnLabels;
    std::map<long long, int> m_fingerPointers;  // SDL finger id to pointer id
    int m_lastFingerPointer = PointerRouter::kMouse;
};

} // namespace torvel
