/*
 * Runs one ImGui frame per scene frame and feeds it with pointers from the router instead of
 * ImGui's own mouse input. SDL events become pointer calls; beginGui takes the router's mouse
 * state, draws canvases and labels, and leaves the root window open; endGui closes it and hands
 * the router the rectangles that this frame claimed. The window backends are optional: m_window
 * decides in each step whether they are used. Fonts are built once, in the constructor, before any
 * frame can start.
 */
#include "platform/ui/UiService.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LabelProjector.h"
#include "platform/ui/LabelSpacer.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/WorldLabel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <type_traits>

namespace torvel {

namespace {

constexpr const char* kRootWindow = "##ui";
constexpr float kJapaneseFontPixels = 32.0f;  // large: texts are scaled down far more than up
constexpr float kLabelReferenceHeight = 720.0f;

// m_glyphRanges holds unsigned short and its data pointer is handed to ImGui as ImWchar, so an
// ImGui built with 32-bit characters must fail here.
static_assert(std::is_same_v<ImWchar, unsigned short>, "glyph ranges are stored as 16-bit characters");

// Takes the last camera in draw order, whose picture lies on top. Without a camera, or with a
// display of no height, there is no view; the height test also guards the division for the aspect
// ratio.
std::optional<UiView> lastDrawnCamera(Scene& scene, const Vec2& display)
{
    const auto cameras = Camera::drawOrder(scene);
    if (cameras.empty() || display.y <= 0.0f)
        return std::nullopt;
    const Camera& camera = *cameras.back();
    const float aspect = display.x / display.y;
    return UiView{camera.projectionMatrix(aspect) * camera.viewMatrix(), camera.transform().position()};
}

// A file that cannot be opened gives an empty vector, which loadJapaneseFont treats as a failed
// load.
std::vector<char> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ImGui aborts on a font it cannot parse; stb_truetype tells us first.
bool parsesAsFont(const std::vector<char>& data, int faceIndex)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    stbtt_fontinfo info;
    return offset >= 0 && stbtt_InitFont(&info, bytes, offset) != 0;
}

} // namespace

void UiService::ContextDeleter::operator()(ImGuiContext* context) const
{
    ImGui::DestroyContext(context);
}

UiService::UiService() : UiService(Options{}) {}

// m_options is declared before m_displaySize and so is initialised first; the size must be read
// from m_options because options has been moved from by then.
UiService::UiService(Options options)
    : m_options(std::move(options)), m_context(ImGui::CreateContext()), m_displaySize(m_options.displaySize)
{
    ImGui::SetCurrentContext(m_context.get());
    ImGuiIO& io = ImGui::GetIO();
    // The game writes no files of its own: no imgui.ini, no log.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(m_displaySize.x, m_displaySize.y);
    ImGui::StyleColorsDark();
    buildFonts();
}

UiService::~UiService()
{
    // The backends need a living context, so they shut down here, before the members go. m_context
    // is then destroyed ahead of m_glyphRanges and m_fontData, which are declared before it and
    // which its atlas points into.
    detachWindow();
}

void UiService::buildFonts()
{
    ImGuiIO& io = ImGui::GetIO();
    if (m_options.japaneseFont)
        m_japaneseLoaded = loadJapaneseFont();
    // Covers both cases, a Japanese font not asked for and one that failed to load, so that m_font
    // is set before the atlas is built.
    if (!m_japaneseLoaded)
        m_font = io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Headless nothing uploads the atlas, but NewFrame needs it built.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

bool UiService::loadJapaneseFont()
{
    const auto path = UiFonts::findJapaneseFont();
    if (!path) {
        Log::warning("no font with Japanese glyphs found; Japanese texts will show as boxes");
        return false;
    }
    // The bytes go into a member because the atlas keeps a pointer to them rather than a copy.
    m_fontData = readFile(*path);
    if (m_fontData.empty() || !parsesAsFont(m_fontData, 0)) {
        Log::warning("the font file cannot be read as a font; using the built-in font", path->string());
        m_fontData.clear();
        return false;
    }
    ImGuiIO& io = ImGui::GetIO();
    ImFontGlyphRangesBuilder ranges;
    ranges.AddRanges(io.Fonts->GetGlyphRangesJapanese());
    ranges.AddText(m_options.extraGlyphs.c_str());
    ImVector<ImWchar> built;
    ranges.BuildRanges(&built);
    // ImGui keeps only the pointer to the ranges and reads them when the atlas is built, after
    // this function has returned; the local vector would be gone by then.
    m_glyphRanges.assign(built.begin(), built.end());
    ImFontConfig config;
    // The vector owns the bytes; with the default setting ImGui would free them as well.
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = 1;  // CJK sets are large; oversampling would quadruple the atlas
    config.OversampleV = 1;
    m_font = io.Fonts->AddFontFromMemoryTTF(m_fontData.data(), static_cast<int>(m_fontData.size()),
                                            kJapaneseFontPixels, &config, m_glyphRanges.data());
    return m_font != nullptr;
}

bool UiService::hasGlyph(char32_t character) const
{
    // The range test comes before the cast, which would cut a larger code to 16 bits: U+1F600
    // would be looked up as U+F600.
    return character <= 0xFFFF && m_font->FindGlyphNoFallback(static_cast<ImWchar>(character)) != nullptr;
}

bool UiService::attachWindow(SDL_Window* window, void* glContext)
{
    // Attaching again first releases the earlier window. m_window is set only after both backends
    // have started, so a failed attach leaves the service headless.
    detachWindow();
    ImGui::SetCurrentContext(m_context.get());
    if (!window || !ImGui_ImplSDL2_InitForOpenGL(window, glContext))
        return false;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // The SDL backend is already running here and must be undone, since detachWindow does
        // nothing while m_window is null.
        ImGui_ImplSDL2_Shutdown();
        Log::warning("the UI cannot draw: OpenGL3 backend failed to start");
        return false;
    }
    m_window = window;
    return true;
}

void UiService::detachWindow()
{
    if (!m_window)
        return;
    ImGui::SetCurrentContext(m_context.get());
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    m_window = nullptr;
}

void UiService::handleSdlEvent(const SDL_Event& event)
{
    ImGui::SetCurrentContext(m_context.get());
    if (m_window)
        ImGui_ImplSDL2_ProcessEvent(&event);
    const bool leftButton = event.button.button == SDL_BUTTON_LEFT;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as mouse events from SDL; the finger events carry them.
        if (event.button.which != SDL_TOUCH_MOUSEID && leftButton)
            pointerDown(PointerRouter::kMouse, Vec2(event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && leftButton)
            pointerUp(PointerRouter::kMouse, Vec2(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            pointerMove(PointerRouter::kMouse, Vec2(event.motion.x, event.motion.y));
        break;
    case SDL_FINGERDOWN: {
        // Each touch gets a fresh id, counted up from kMouse, so the first finger is kMouse + 1
        // and does not share the mouse's id. The map entry lasts until the finger is lifted.
        const int id = ++m_lastFingerPointer;
        m_fingerPointers[event.tfinger.fingerId] = id;
        // SDL gives finger positions as fractions of the window: (0.5, 0.25) on a 1280 by 720
        // display becomes (640, 180).
        pointerDown(id, Vec2(event.tfinger.x, event.tfinger.y) * m_displaySize);
        break;
    }
    case SDL_FINGERMOTION:
        // Motion of a finger whose press was not seen has no pointer id and is dropped.
        if (auto it = m_fingerPointers.find(event.tfinger.fingerId); it != m_fingerPointers.end())
            pointerMove(it->second, Vec2(event.tfinger.x, event.tfinger.y) * m_displaySize);
        break;
    case SDL_FINGERUP:
        if (auto it = m_fingerPointers.find(event.tfinger.fingerId); it != m_fingerPointers.end()) {
            pointerUp(it->second, Vec2(event.tfinger.x, event.tfinger.y) * m_displaySize);
            m_fingerPointers.erase(it);
        }
        break;
    default:
        break;
    }
}

void UiService::beginGui(Scene& scene)
{
    startImGuiFrame(scene);
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(m_displaySize.x, m_displaySize.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // One window for all canvases and the immediate-mode GUI: stacked
    // full-screen windows would take the pointer from the ones below.
    ImGui::Begin(kRootWindow, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    // Begin has already read the padding and border, so popping here keeps windows opened by
    // drawGui code in their normal style.
    ImGui::PopStyleVar(2);
    m_inFrame = true;
    m_frameClaims.clear();
    drawCanvases(scene, m_frameClaims);
    drawWorldLabels(scene);
    // Must follow drawCanvases, which collects the zones of this frame; the surface gets them even
    // when the list is empty.
    if (TouchSurface* surface = m_router.surface())
        surface->setZones(m_frameZones);
    // Canvas widgets move the layout cursor; resetting it lets drawGui items start at the top left
    // corner.
    ImGui::SetCursorScreenPos(ImVec2(0.0f, 0.0f));
}

void UiService::endGui(Scene&)
{
    // Without a matching beginGui there is no open ImGui frame to end, so the call does nothing.
    if (!m_inFrame)
        return;
    ImGui::SetCurrentContext(m_context.get());
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // A drawGui hook that left a window open would make ImGui abort at the end
    // of the frame; close it and say so instead.
    while (g.CurrentWindow && g.CurrentWindowStack.Size > 1 && std::string_view(g.CurrentWindow->Name) != kRootWindow) {
        Log::warning("a drawGui hook left an ImGui window open", g.CurrentWindow->Name);
        ImGui::End();
    }
    ImGui::End();
    ImGui::Render();
    m_inFrame = false;
    // Two sources make up the claims: the separate ImGui windows, and the rectangles that widgets
    // claimed while the canvases were drawn.
    auto claims = windowRects();
    claims.insert(claims.end(), m_frameClaims.begin(), m_frameClaims.end());
    m_router.setClaims(std::move(claims));
    if (m_window)
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiService::startImGuiFrame(Scene& scene)
{
    ImGui::SetCurrentContext(m_context.get());
    ImGuiIO& io = ImGui::GetIO();
    if (m_window) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // The window's size replaces whatever setDisplaySize stored, so layout and finger scaling
        // follow a resize from this frame on.
        m_displaySize = Vec2(io.DisplaySize.x, io.DisplaySize.y);
    } else {
        io.DisplaySize = ImVec2(m_displaySize.x, m_displaySize.y);
        // ImGui requires a positive time step after the first frame; a clock step of 0 becomes
        // 0.001 seconds.
        io.DeltaTime = std::max(scene.clock().unscaledDeltaTime(), 1.0e-3f);
    }
    // After the platform backend: pointers are routed here, not read from SDL.
    const PointerRouter::MouseState mouse = m_router.takeFrameMouse();
    io.MousePos = ImVec2(mouse.position.x, mouse.position.y);
    io.MouseDown[0] = mouse.down;
    ImGui::NewFrame();
}

void UiService::drawCanvases(Scene& scene, std::vector<PixelRect>& claims)
{
    auto canvases = scene.findObjectsOfType<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->isActiveAndEnabled(); });
    // A lower sortOrder is drawn first and so lies underneath. The stable sort keeps canvases with
    // equal values in the order the scene returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    // Actions are gathered from all canvases and run after the last one is drawn, because a
    // handler may hide or remove objects while the loop still holds canvas pointers.
    std::vector<std::function<void()>> actions;
    m_frameZones.clear();
    for (Canvas* canvas : canvases) {
        // Each canvas gets its own frame because its scale may differ, but all share one draw
        // list, so later canvases paint over earlier ones.
        UiFrame frame(*ImGui::GetWindowDrawList(), *m_font, canvas->scaleFor(m_displaySize), m_router.surface());
        frame.setTouchControlsShown(m_touchControlsShown);
        frame.setTouchPlacements(&m_touchPlacements, m_displaySize);
        canvas->draw(frame, m_displaySize);
        auto frameClaims = frame.takeClaims();
        claims.insert(claims.end(), frameClaims.begin(), frameClaims.end());
        auto frameActions = frame.takeDeferred();
        std::move(frameActions.begin(), frameActions.end(), std::back_inserter(actions));
        auto zones = frame.takeTouchZones();
        std::move(zones.begin(), zones.end(), std::back_inserter(m_frameZones));
    }
    for (auto& action : actions)
        action();
}

void UiService::drawWorldLabels(Scene& scene)
{
    const auto view = m_viewSource ? m_viewSource(scene) : lastDrawnCamera(scene, m_displaySize);
    if (!view) {
        // Otherwise drawnLabels would go on reporting the texts of an earlier frame.
        m_drawnLabels.clear();
        return;
    }
    std::vector<const WorldLabel*> labels;
    for (WorldLabel* label : scene.findObjectsOfType<WorldLabel>())
        if (label->isActiveAndEnabled())
            labels.push_back(label);
    // Font sizes are meant for a display 720 pixels high: at 1080 the scale is 1.5, and a size of
    // 20 becomes 30.
    const float scale = m_displaySize.y / kLabelReferenceHeight;
    std::vector<PlacedLabel> placed;
    // Projected first: only labels in view and in range pay for the ray
    // towards the eye, not every name in a crowd.
    for (const ProjectedLabel& p : LabelProjector::project(labels, *view, m_displaySize)) {
        PlacedLabel label{p.label, p.label->shownText(), p.label->fontSize * scale, {}};
        if (label.text.empty() || hiddenFromEye(scene, *p.label, view->eye))
            continue;
        const ImVec2 extent = m_font->CalcTextSizeA(label.size, FLT_MAX, 0.0f, label.text.c_str());
        // Centres the text on the projected point and rests its bottom edge there. A text of 80 by
        // 20 at (400,300) gets a box from (360,280) to (440,300).
        label.box.min = Vec2(p.screen.x - extent.x * 0.5f, p.screen.y - extent.y);
        label.box.max = label.box.min + Vec2(extent.x, extent.y);
        placed.push_back(std::move(label));
    }
    liftOverlapping(placed);
    // The background list is drawn behind every ImGui window, so canvases cover the labels. Far
    // labels are added first and nearer ones paint over them.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    m_drawnLabels.clear();
    for (const PlacedLabel& label : placed) {
        m_drawnLabels.push_back(label.text);
        const ImVec2 at(label.box.min.x, label.box.min.y);
        // A dark copy one pixel down-right keeps light text readable on the sky;
        // it fades with the text.
        const Vec4 color = label.label->shownColor();
        // The clamp keeps the shadow's opacity between 0 and 0.63; a text alpha of 0.5 gives
        // 0.315.
        const Vec4 shadow(0.0f, 0.0f, 0.0f, 0.63f * std::clamp(color.a, 0.0f, 1.0f));
        list.AddText(m_font, label.size, ImVec2(at.x + 1.0f, at.y + 1.0f), packColor(shadow), label.text.c_str());
        list.AddText(m_font, label.size, at, packColor(color), label.text.c_str());
    }
}

// Casts a ray from the eye to the label's anchor against the layers in hideBehind. A mask of 0, or
// a scene without physics, hides nothing.
bool UiService::hiddenFromEye(Scene& scene, const WorldLabel& label, const Vec3& eye)
{
    PhysicsWorld* physics = label.hideBehind != 0 ? scene.service<PhysicsWorld>() : nullptr;
    if (!physics)
        return false;
    const Vec3 toLabel = label.anchor() - eye;
    const float length = glm::length(toLabel);
    // The ray stops at the label, so things behind it do not count. The length test runs first and
    // avoids dividing by zero when the eye is at the anchor.
    return length > 1e-3f &&
           physics->raycast(eye, toLabel / length, length, static_cast<std::uint32_t>(label.hideBehind)).has_value();
}

// Labels come far to near; the spacer wants them nearest first.
void UiService::liftOverlapping(std::vector<PlacedLabel>& farToNear)
{
    std::vector<PixelRect> nearestFirst;
    for (auto it = farToNear.rbegin(); it != farToNear.rend(); ++it)
        nearestFirst.push_back(it->box);
    const std::vector<float> lifts = LabelSpacer::lifts(nearestFirst);
    for (std::size_t i = 0; i < lifts.size(); ++i) {
        // Lifts come back nearest first, so the index is mirrored: of three labels, lifts[0]
        // belongs to farToNear[2]. Since y grows downward, subtracting moves the box up.
        PixelRect& box = farToNear[farToNear.size() - 1 - i].box;
        box.min.y -= lifts[i];
        box.max.y -= lifts[i];
    }
}

std::vector<PixelRect> UiService::windowRects() const
{
    std::vector<PixelRect> rects;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        // Child windows are skipped because their parent is listed already.
        if (!window->WasActive || window->Hidden || (window->Flags & ImGuiWindowFlags_ChildWindow))
            continue;
        const std::string_view name(window->Name);
        // The root window spans the whole display and would claim every pointer. The other name is
        // ImGui's own fallback window.
        if (name == kRootWindow || name == "Debug##Default")
            continue;
        const ImRect r = window->Rect();
        rects.push_back(PixelRect{Vec2(r.Min.x, r.Min.y), Vec2(r.Max.x, r.Max.y)});
    }
    return rects;
}

} // namespace torvel
