/*
 * Runs the menus as a small state machine around m_page, which open alone changes together with
 * the scene's pause. Events go first to a waiting rebind, then to the keys that open or leave a
 * page; drawing happens apart from that, when beginGui draws the current page. The pages edit the
 * shell's settings in place, then apply what changed and save. A page change made while drawing
 * shows on the next frame, because the page being drawn is finished first.
 */
#include "platform/desktop/PauseMenu.h"

#include "platform/core/AppContext.h"
#include "platform/core/Language.h"
#include "platform/desktop/ControlNames.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/input/KeyboardGamepadSource.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/UiService.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace torvel {
namespace {

// Panels are placed and sized anew on each draw, so the player cannot move them and ImGui stores
// nothing about them.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;

// The language is asked at each call, so texts follow a language change as soon as they are drawn
// again.
const char* tr(const char* english, const char* japanese) { return Language::isJapanese() ? japanese : english; }

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    // The dash gives a control without bindings a visible label to click. Two names come out as
    // "W, Up".
    return out.empty() ? "-" : out;
}

// A centred panel over a dimmed screen; the panel is on top and takes the pointer.
bool beginPanel(const char* title, ImVec2 size)
{
    // Returns what ImGui::Begin returned. The caller must call ImGui::End in either case, which is
    // why the End calls stand outside the if blocks.
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize, IM_COL32(0, 0, 0, 120));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // Leaves a margin of 10 pixels on each side of a small display: a panel 760 wide becomes 620
    // on a display 640 wide.
    ImGui::SetNextWindowSize(ImVec2(std::min(size.x, io.DisplaySize.x - 20.0f), std::min(size.y, io.DisplaySize.y - 20.0f)));
    ImGui::SetNextWindowFocus();
    return ImGui::Begin(title, nullptr, kPanelFlags);
}

void heading(const char* text)
{
    ImGui::Spacing();
    ImGui::TextUnformatted(text);
    ImGui::Separator();
}

// Space or the pad's A press a focused button; Enter does too, as players expect.
bool wideButton(const char* label)
{
    // The focus test below looks at the last item submitted, so nothing may be drawn between it
    // and the button. Key repeat is off there, so holding Enter presses once.
    const bool pressed = ImGui::Button(label, ImVec2(-1.0f, 0.0f));
    return pressed || (ImGui::IsItemFocused() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false));
}

struct ModeChoice {
    WindowMode mode;
    const char* english;
    const char* japanese;
};
// The sizes in these texts are words only. The size put into effect comes from
// UserSettings::resolutionFor, so a change there needs a change here too.
constexpr std::array<ModeChoice, 4> kModeChoices{{
    {WindowMode::Windowed, "Windowed", "ウィンドウ"},
    {WindowMode::Fullscreen, "Full screen", "フルスクリーン"},
    {WindowMode::PresetMid, "Full screen 960 x 540", "フルスクリーン 960 x 540"},
    {WindowMode::PresetHigh, "Full screen 1920 x 1080", "フルスクリーン 1920 x 1080"},
}};
constexpr std::array<Resolution, 4> kWindowSizes{{{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}}};

std::string sizeName(Resolution r) { return std::to_string(r.width) + " x " + std::to_string(r.height); }

// The labels of the on-screen buttons as the scene's canvases show them,
// those of panels hidden now (driving, a held prop) included.
std::map<std::string, std::string> onScreenLabels(Scene& scene)
{
    // When several buttons share a buttonName, emplace keeps the first one found. A button without
    // a label is listed under its name.
    std::map<std::string, std::string> labels;
    for (TouchButton* button : scene.findObjectsOfType<TouchButton>(true))
        labels.emplace(button->buttonName, button->label.empty() ? button->buttonName : button->shownLabel());
    return labels;
}

} // namespace

PauseMenu::PauseMenu(Scene& scene, std::shared_ptr<DesktopShell> shell, std::shared_ptr<KeyboardGamepadSource> keys)
    : m_scene(scene), m_shell(std::move(shell)), m_keys(std::move(keys))
{
}

bool PauseMenu::handleSdlEvent(const SDL_Event& event)
{
    // Must come before the menu keys: during a rebind Esc gives up the rebind instead of leaving
    // the page, and F1 can itself become the new key.
    if (handleCapture(event))
        return true;
    // Repeats are left out, so holding Esc does not flick through the pages or switch the pause on
    // and off.
    const bool escape = event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                        event.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
    const bool start = event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_START;
    const bool help = event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F1;
    if (escape || start) {
        // Esc on the settings page leads to the menu, and a second Esc leads back to the game.
        paused() ? back() : open(Page::Menu);
        return true;
    }
    if (help) {
        // F1 closes the help straight into the game, while the page's Back button goes to the
        // menu.
        m_page == Page::Controls ? resume() : open(Page::Controls);
        return true;
    }
    // Whatever is left over is kept from the game during a pause, and passed on during play.
    return paused();
}

void PauseMenu::open(Page page)
{
    // Has to run before m_page changes, since paused() reads it. Moving from one page to another
    // skips the release, because the pause has already done it.
    if (!paused() && m_keys)
        m_keys->releaseAll();  // nothing stays held through the pause
    m_page = page;
    m_scene.setPaused(page != Page::None);
}

void PauseMenu::resume()
{
    // A rebind still waiting would otherwise take the first key pressed in play.
    m_capture = Capture::None;
    open(Page::None);
}

void PauseMenu::back()
{
    if (m_page == Page::TouchLayout)
        settingsChanged();  // leaving the editor by Esc keeps what was moved
    // The layout editor also goes back to the menu here, while its Done button returns to the
    // settings page.
    if (m_page == Page::Menu)
        resume();
    else
        open(Page::Menu);
}

// While waiting for a rebind, the next key or pad button is the new binding;
// Esc gives up.
bool PauseMenu::handleCapture(const SDL_Event& event)
{
    if (m_capture == Capture::None)
        return false;
    UserSettings& settings = m_shell->settings();
    // Starts from the binding in force, so that replacing one device's input keeps the other's: a
    // new key for a control leaves its pad button as it was.
    ButtonRebind rebind = m_shell->playerKeymap().bindingOf(settings, m_captureControl);
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
        m_capture = Capture::None;
        return true;
    }
    // A trigger reports a range of values rather than a press. It counts from just over half way,
    // 16384 of 32767, so a light touch or a resting offset binds nothing. Stick movement is not
    // accepted.
    const bool trigger = event.type == SDL_CONTROLLERAXISMOTION &&
                         (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                          event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
                         event.caxis.value > SDL_JOYSTICK_AXIS_MAX / 2;
    if (m_capture == Capture::Key && event.type == SDL_KEYDOWN) {
        // The new key replaces the whole list: a control on "W" and "Up" is on "E" alone
        // afterwards. The scancode names the key's place on the keyboard, whatever the layout
        // prints on it.
        rebind.keys = {SDL_GetScancodeName(event.key.keysym.scancode)};
    } else if (m_capture == Capture::Pad && event.type == SDL_CONTROLLERBUTTONDOWN) {
        rebind.gamepad = {SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button))};
    } else if (m_capture == Capture::Pad && trigger) {
        rebind.gamepad = {SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis))};
    } else {
        // Releases are swallowed while waiting, such as that of the key that pressed the rebind
        // button. Other events return to handleSdlEvent for its usual checks.
        return event.type == SDL_KEYUP || event.type == SDL_CONTROLLERBUTTONUP;
    }
    // The entry must be stored before keymapChanged, which builds the new keymap from these
    // settings.
    settings.rebinds[m_captureControl] = rebind;
    m_capture = Capture::None;
    keymapChanged();
    return true;
}

void PauseMenu::beginGui(Scene& scene)
{
    UiService* ui = scene.service<UiService>();
    if (ui) {
        // The editor needs the controls on screen even when the player has switched them off for
        // play.
        ui->setTouchControlsShown(m_shell->settings().showTouchControls || m_page == Page::TouchLayout);
        // Handed over on every frame, so a drag in the editor or a reset shows without a separate
        // apply step.
        ui->setTouchPlacements(m_shell->settings().touchLayout);
    }
    ImGuiIO& io = ImGui::GetIO();
    // Menus are walked with keys and pad; play keeps them for the game. Only a
    // window's backend maps the keys navigation needs.
    if (paused() && io.BackendPlatformName != nullptr)
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    else
        io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
    switch (m_page) {
    case Page::None: drawPauseButton(); break;
    case Page::Menu: drawMenu(); break;
    case Page::Settings: drawSettings(); break;
    case Page::Controls: drawControls(); break;
    case Page::TouchLayout:
        // Without a UiService there are no zones to edit, so the page stays empty; Esc still
        // leaves it.
        if (ui)
            drawTouchLayout(*ui);
        break;
    }
}

void PauseMenu::drawPauseButton()
{
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, 6.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    // NoNav and NoFocusOnAppearing keep this small window from taking keyboard or pad focus during
    // play. The "##" name gives it an identity without a visible title.
    ImGui::Begin("##pauseButton", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    if (ImGui::Button("II", ImVec2(48.0f, 40.0f)))
        open(Page::Menu);
    ImGui::End();
}

void PauseMenu::drawMenu()
{
    // ImGui identifies the window by the part from "###" on, so it stays the same window when the
    // title changes language.
    if (beginPanel(tr("Paused###pause", "一時停止###pause"), ImVec2(320.0f, 250.0f))) {
        if (wideButton(tr("Resume", "再開")))
            resume();
        if (wideButton(tr("Settings", "設定")))
            open(Page::Settings);
        if (wideButton(tr("Controls", "操作方法")))
            open(Page::Controls);
        if (wideButton(tr("Quit", "終了")))
            AppContext::current().requestQuit();
        // The shell sets this text at start and does not clear it, so the notice stays in the menu
        // for the whole run.
        if (!m_shell->loadProblem().empty())
            ImGui::TextWrapped("%s", tr("The settings file was damaged; defaults are in use.",
                                        "設定ファイルが壊れていたため、初期設定を使っています。"));
    }
    ImGui::End();
}

void PauseMenu::drawSettings()
{
    if (beginPanel(tr("Settings###settings", "設定###settings"), ImVec2(760.0f, 640.0f))) {
        if (ImGui::Button(tr("Back", "戻る")))
            open(Page::Menu);
        drawDisplaySettings();
        drawSoundSettings();
        drawGameSettings();
        drawRebinding();
    }
    ImGui::End();
}

void PauseMenu::drawDisplaySettings()
{
    UserSettings& s = m_shell->settings();
    heading(tr("Display", "画面"));
    for (const ModeChoice& choice : kModeChoices)
        if (ImGui::RadioButton(tr(choice.english, choice.japanese), s.windowMode == choice.mode)) {
            s.windowMode = choice.mode;
            // Drops the command line's window before the save. Otherwise save would write the
            // earlier choice back over the mode just picked.
            m_shell->windowChosen();
            m_shell->applyWindow();
            settingsChanged();
        }
    if (ImGui::BeginCombo(tr("Window size", "ウィンドウの大きさ"), sizeName(s.windowSize).c_str())) {
        for (const Resolution& size : kWindowSizes)
            if (ImGui::Selectable(sizeName(size).c_str(), size == s.windowSize)) {
                s.windowSize = size;
                // Picking a size also ends the command line's override, for the mode as well as
                // for the size.
                m_shell->windowChosen();
                m_shell->applyWindow();
                settingsChanged();
            }
        ImGui::EndCombo();
    }
}

void PauseMenu::drawSoundSettings()
{
    UserSettings& s = m_shell->settings();
    heading(tr("Sound", "サウンド"));
    // The sliders write straight into the settings. The results are joined with |= and not ||,
    // which would skip drawing the later sliders on a frame where an earlier one changed.
    bool changed = ImGui::SliderFloat(tr("Master volume", "全体の音量"), &s.masterVolume, 0.0f, 1.0f);
    changed |= ImGui::SliderFloat(tr("Music volume", "音楽の音量"), &s.musicVolume, 0.0f, 1.0f);
    changed |= ImGui::SliderFloat(tr("Effects volume", "効果音の音量"), &s.effectsVolume, 0.0f, 1.0f);
    // A slider reports a change on each frame that a drag alters its value, so the new volume is
    // heard while dragging.
    if (changed) {
        m_shell->applyAudio();
        settingsChanged();
    }
}

void PauseMenu::drawGameSettings()
{
    UserSettings& s = m_shell->settings();
    heading(tr("Language and controls", "言語と操作"));
    // Rebuilt on each draw because the first label is translated. The other two stand in their own
    // language, so players can find theirs whichever one is active.
    const std::array<std::pair<const char*, const char*>, 3> languages{
        {{tr("System", "システム"), UserSettings::kLanguageSystem}, {"日本語", "ja"}, {"English", "en"}}};
    for (const auto& [label, code] : languages) {
        if (ImGui::RadioButton(label, s.language == code)) {
            s.language = code;
            m_shell->applyLanguage();
            settingsChanged();
        }
        ImGui::SameLine();
    }
    // Ends the row that the last SameLine left open; the slider would otherwise be placed beside
    // the last language.
    ImGui::NewLine();
    bool camera = ImGui::SliderFloat(tr("Camera sensitivity", "カメラの感度"), &s.cameraSensitivity, 0.1f, 5.0f);
    camera |= ImGui::Checkbox(tr("Invert camera", "カメラの上下を反転"), &s.invertCamera);
    // Sensitivity and inversion are built into the keymap by PlayerKeymap::build, so saving alone
    // would leave the camera as it was.
    if (camera)
        keymapChanged();
    // A save is enough here, because beginGui reads the setting again on the next frame.
    if (ImGui::Checkbox(tr("Show on-screen controls", "画面上のボタンを表示"), &s.showTouchControls))
        settingsChanged();
    ImGui::SameLine();
    if (ImGui::Button(tr("Move on-screen controls", "画面上のボタンを動かす")))
        open(Page::TouchLayout);
}

void PauseMenu::drawRebinding()
{
    UserSettings& s = m_shell->settings();
    heading(tr("Keys and gamepad", "キーとゲームパッド"));
    if (m_capture != Capture::None)
        ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.3f, 1.0f), "%s",
                           tr("Press the new key or pad button (Esc: keep)", "新しいキーかボタンを押してください（Esc: そのまま）"));
    drawConflicts();
    // ImGui wants EndTable only after a BeginTable that returned true, so this early return must
    // not call it.
    if (!ImGui::BeginTable("##bindings", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY, ImVec2(0.0f, 260.0f)))
        return;
    for (const std::string& control : m_shell->playerKeymap().controls()) {
        const ButtonRebind binding = m_shell->playerKeymap().bindingOf(s, control);
        // The buttons have the same "###key" and "###pad" identities in each row; the control's
        // name keeps the rows apart.
        ImGui::PushID(control.c_str());
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(ControlNames::describe(control).c_str());
        ImGui::TableNextColumn();
        // With a fixed identity after "###" the button stays the same item when its keys, and so
        // its label, change. Clicking only notes what to wait for; handleCapture does the
        // rebinding when the next input arrives.
        if (ImGui::Button((joined(binding.keys) + "###key").c_str())) {
            m_capture = Capture::Key;
            m_captureControl = control;
        }
        ImGui::TableNextColumn();
        if (!PlayerKeymap::hasPadBinding(control))
            ImGui::TextUnformatted(tr("left stick", "左スティック"));
        else if (ImGui::Button((joined(binding.gamepad) + "###pad").c_str())) {
            m_capture = Capture::Pad;
            m_captureControl = control;
        }
        ImGui::TableNextColumn();
        // Drawn just for controls with an entry of their own. Erasing the entry brings the shipped
        // binding back, since merged then finds nothing to lay over it.
        if (s.rebinds.contains(control) && ImGui::Button(tr("Default", "初期値"))) {
            s.rebinds.erase(control);
            keymapChanged();
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void PauseMenu::drawConflicts()
{
    // Worked out afresh on each draw, so a warning goes away as soon as the clash does. It is a
    // notice only: both controls keep the input.
    for (const BindingConflict& c : m_shell->playerKeymap().conflicts(m_shell->settings()))
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s: %s / %s", c.input.c_str(),
                           ControlNames::describe(c.first).c_str(), ControlNames::describe(c.second).c_str());
}

void PauseMenu::drawControls()
{
    if (beginPanel(tr("Controls###controls", "操作方法###controls"), ImVec2(760.0f, 600.0f))) {
        if (ImGui::Button(tr("Back", "戻る")))
            back();
        ImGui::SameLine();
        ImGui::TextUnformatted(tr("F1: this help   Esc: pause", "F1: このヘルプ   Esc: 一時停止"));
        const auto labels = onScreenLabels(m_scene);
        if (ImGui::BeginTable("##help", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY)) {
            ImGui::TableSetupColumn(tr("Action", "動作"));
            ImGui::TableSetupColumn(tr("Keys", "キー"));
            ImGui::TableSetupColumn(tr("Gamepad", "ゲームパッド"));
            ImGui::TableSetupColumn(tr("On screen", "画面のボタン"));
            ImGui::TableHeadersRow();
            // Fills one table row; the four cells must stay in the order of the columns set up
            // above.
            const auto row = [](const std::string& action, const std::string& keys, const std::string& pad,
                                const std::string& screen) {
                ImGui::TableNextRow();
                for (const std::string* cell : {&action, &keys, &pad, &screen}) {
                    ImGui::TableNextColumn();
                    ImGui::TextUnformatted(cell->c_str());
                }
            };
            // The camera is not among the four move controls or looked up as a button, so its row
            // is written out here.
            row(ControlNames::describe("Touchpad"), tr("right mouse drag", "右ドラッグ"), tr("right stick", "右スティック"),
                tr("drag on the right", "右側をドラッグ"));
            for (const std::string& control : m_shell->playerKeymap().controls()) {
                const ButtonRebind b = m_shell->playerKeymap().bindingOf(m_shell->settings(), control);
                const bool move = !PlayerKeymap::hasPadBinding(control);
                const auto label = labels.find(control);
                // Move controls show the fixed stick texts. For the others a dash means that the
                // scene has no on-screen button of that name.
                row(ControlNames::describe(control), joined(b.keys),
                    move ? tr("left stick", "左スティック") : joined(b.gamepad),
                    move ? tr("stick, bottom left", "左下のスティック") : label == labels.end() ? "-" : label->second);
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

// Buttons are taken first where they lie over the stick's or the touchpad's area.
void PauseMenu::drawTouchLayout(UiService& ui)
{
    std::vector<TouchZone> zones = ui.shownTouchZones();
    // The order relies on the numeric values of TouchZone's kinds, the highest coming first. The
    // stable sort keeps zones of one kind in the order the service gave them.
    std::stable_sort(zones.begin(), zones.end(), [](const TouchZone& a, const TouchZone& b) {
        return static_cast<int>(a.kind) > static_cast<int>(b.kind);
    });
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Not NoBringToFrontOnFocus: ImGui puts such windows behind the HUD's,
    // which would then take the pointer.
    ImGui::Begin("##touchLayout", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoNav);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    bool wheelTaken = false;
    for (const TouchZone& zone : zones) {
        ImGui::PushID(zone.name.c_str());
        ImGui::SetCursorScreenPos(ImVec2(zone.rect.min.x, zone.rect.min.y));
        // Gives very small zones something to grab, and ImGui does not accept an invisible button
        // of zero size: a zone of 3 x 20 pixels gets 8 x 20.
        const Vec2 size = glm::max(zone.rect.size(), Vec2(8.0f));
        ImGui::InvisibleButton("##zone", ImVec2(size.x, size.y));
        // Pressing on a zone selects it, so a click without a drag is enough to choose what the
        // size buttons work on.
        if (ImGui::IsItemActivated())
            m_touchSelected = zone.name;
        // Without the movement test, holding the pointer still on a control would already store a
        // placement for it.
        if (ImGui::IsItemActive() && (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f))
            editTouch(zone, Vec2(io.MouseDelta.x, io.MouseDelta.y), 1.0f, ui.displaySize());
        // Overlapping zones may all say hovered; the wheel sizes the topmost only.
        if (!wheelTaken && ImGui::IsItemHovered() && io.MouseWheel != 0.0f) {
            // The two factors are inverses, so one notch up and one down end at the starting size,
            // as long as the scale limits are not reached.
            editTouch(zone, Vec2(0.0f), io.MouseWheel > 0.0f ? 1.1f : 1.0f / 1.1f, ui.displaySize());
            wheelTaken = true;
        }
        const ImU32 colour = zone.name == m_touchSelected ? IM_COL32(255, 215, 80, 255) : IM_COL32(255, 255, 255, 160);
        list.AddRect(ImVec2(zone.rect.min.x, zone.rect.min.y), ImVec2(zone.rect.max.x, zone.rect.max.y), colour, 6.0f, 0,
                     3.0f);
        ImGui::PopID();
    }
    drawTouchLayoutTools();
    ImGui::End();
    // Sizing by buttons works on the selected control as drawn last frame.
    for (const TouchZone& zone : zones)
        if (zone.name == m_touchSelected && m_touchScaleBy != 1.0f)
            editTouch(zone, Vec2(0.0f), m_touchScaleBy, ui.displaySize());
    // Cleared whether or not the selected control was found, so one press gives one step and
    // cannot act on a later selection.
    m_touchScaleBy = 1.0f;
}

void PauseMenu::drawTouchLayoutTools()
{
    // A child of the editor's window, so it stays over the controls it edits.
    const ImGuiIO& io = ImGui::GetIO();
    // On a display 600 wide the bar is 580 wide and starts at x = 10.
    const ImVec2 size(std::min(720.0f, io.DisplaySize.x - 20.0f), ImGui::GetFrameHeightWithSpacing() * 3.0f + 16.0f);
    ImGui::SetCursorScreenPos(ImVec2((io.DisplaySize.x - size.x) * 0.5f, 60.0f));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(20, 20, 30, 230));
    ImGui::BeginChild("##touchTools", size, true);
    ImGui::TextUnformatted(tr("On-screen controls", "画面上のボタン"));
    ImGui::TextUnformatted(tr("Drag a control to move it; the wheel or the buttons resize it.",
                              "ドラッグで移動、ホイールかボタンで大きさを変えます。"));
    // Nothing can be resized until a control has been grabbed.
    ImGui::BeginDisabled(m_touchSelected.empty());
    // Only records the factor. drawTouchLayout applies it after this bar is drawn, where the zones
    // are at hand.
    if (ImGui::Button(tr("Smaller", "小さく")))
        m_touchScaleBy = 1.0f / 1.1f;
    ImGui::SameLine();
    if (ImGui::Button(tr("Bigger", "大きく")))
        m_touchScaleBy = 1.1f;
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button(tr("Reset to default", "初期配置に戻す"))) {
        // An empty layout means that no control has a placement of its own. This clears all of
        // them, not just the selected one.
        m_shell->settings().touchLayout.clear();
        settingsChanged();
    }
    ImGui::SameLine();
    if (ImGui::Button(tr("Done", "完了"))) {
        // Drags and resizes change the settings in memory only; they reach the file here or in
        // back.
        settingsChanged();
        open(Page::Settings);
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
}

// A control not moved before starts from where it is drawn now.
void PauseMenu::editTouch(const TouchZone& zone, Vec2 moveBy, float scaleBy, Vec2 display)
{
    // Positions are divided by the display size below, so an empty display has to be turned away
    // first.
    if (display.x <= 0.0f || display.y <= 0.0f)
        return;
    TouchPlacements& layout = m_shell->settings().touchLayout;
    // The centre is stored as a fraction of the display and so carries over to other window sizes.
    // A centre at (960, 540) on 1920 x 1080 gives (0.5, 0.5), and dragging it 192 pixels right
    // gives (0.6, 0.5). An existing entry is left as it is by try_emplace.
    auto [placement, fresh] = layout.try_emplace(zone.name, TouchPlacement{zone.rect.center() / display, 1.0f});
    TouchPlacement& p = placement->second;
    // The centre stays on the display, though part of the control may reach past the edge.
    p.center = glm::clamp(p.center + moveBy / display, Vec2(0.0f), Vec2(1.0f));
    p.scale = std::clamp(p.scale * scaleBy, TouchPlacement::kMinScale, TouchPlacement::kMaxScale);
}

void PauseMenu::settingsChanged() { m_shell->save(); }

void PauseMenu::keymapChanged()
{
    // Comes before the save because keymap() may drop the rebinds, and the file should then be
    // written without them. Without an input source there is no keymap to replace, but the
    // settings are still saved.
    if (m_keys)
        m_keys->setKeymap(m_shell->keymap());
    settingsChanged();
}

} // namespace torvel
