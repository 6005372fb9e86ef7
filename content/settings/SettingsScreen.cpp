/*
 * Builds the settings canvas in code and runs it: the sliders, toggles and buttons edit a copy of
 * the settings in effect, hand it to SettingsApplier, then redraw from what is in effect.
 * BuildSettingsScreen creates the widgets hidden and without values; Open fills them through
 * Refresh and suspends the listed components, and Close has LateUpdate bring those back. A key
 * change runs over several frames: Rebind shows the prompt, Update waits for a key, Assign moves
 * it and stores the bindings. The position of an action in kActions links its row, its captions
 * and the capture in progress.
 */
#include "content/settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

#include "content/settings/FrameRateCounter.h"
#include "content/art/MenuPalette.h"
#include "content/settings/SettingsApplier.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetBuilder.h"

namespace quarry {
namespace {

// ---------------------------------------------------------------- look

using menu_palette::kButton;
using menu_palette::kQuiet;
// Alpha 0.6 leaves the scene faintly visible around the panel, which is itself opaque.
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.1f, 0.14f, 0.12f, 1.0f};
// Serves both as the slider track and as the box of a toggle.
constexpr Color kTrack{0.0f, 0.0f, 0.0f, 0.5f};
constexpr Color kDim{0.75f, 0.8f, 0.76f, 1.0f};

constexpr Vector2 kCentre{0.5f, 0.5f};
/// Column centres and width (canvas units from the screen centre, 1280x720 reference).
constexpr float kColumnX[] = {-400, 0, 400};
// Columns stand 400 apart, so a width of 340 leaves a gap of 60 between neighbours.
constexpr float kColumnWidth = 340;
constexpr float kHeaderY = 268;
constexpr int kTextSize = 22;

// ---------------------------------------------------------------- widget helpers

/// Captions at the left of their column; buttons in the menu's colours.
const WidgetBuilder ui({{kTextSize, TextAnchor::MiddleLeft, Color::white()},
                        {kButton, nullptr, {kTextSize, TextAnchor::MiddleCenter, Color::white()}, ""}});

/// Placed by its centre, in canvas units from the screen's centre.
WidgetRect At(Vector2 position, Vector2 size) {
    // The anchor is the centre of the parent, so positions count from the screen's centre only
    // under a parent centred there, such as the root or the Bind node. Inside a toggle, At({0, 0},
    // ...) is the middle of its box.
    return WidgetRect::Anchored(kCentre, position, size);
}

ButtonStyle Face(Color color, int fontSize = kTextSize) {
    return ui.button().Faced(color).CaptionSized(fontSize);
}

void Header(const std::string& name, GameObject& root, float x, float y, const std::string& text) {
    ui.AddLabel(root, name, At({x, y}, {kColumnWidth, 34}), text, ui.text(26).Colored(menu_palette::kGold));
}

/// A labelled slider: caption and value on one line, the track under it.
Slider& MakeSlider(const std::string& name, GameObject& root, float x, float y, const std::string& caption,
                   SettingRange range, Ref<Text>& valueText) {
    // The given y is the middle of the pair: the caption is centred 16 above it and the track 16
    // below. For y = 205 the caption covers 206 to 236 and the track 178 to 200.
    ui.AddLabel(root, name + "Label", At({x, y + 16}, {kColumnWidth, 30}), caption);
    // Shares the caption's rectangle but is aligned right, so the two texts face each other on one
    // line. It stays empty until Refresh writes the value.
    valueText = ui.AddLabel(root, name + "Value", At({x, y + 16}, {kColumnWidth, 30}), "",
                            ui.text(kTextSize).Aligned(TextAnchor::MiddleRight).Colored(kDim));
    Slider& slider = ui.AddSlider(root, name, At({x, y - 16}, {kColumnWidth, 22}), kTrack);
    ui.AddSliderFill(slider, "Fill", {kButton.r, kButton.g, kButton.b, 0.8f});
    ui.AddSliderHandle(slider, "Handle", WidgetRect::Anchored({0, 0.5f}, {0, 0}, {16, 32}).WithPivot({0.5f, 0.5f}),
                       Color::white());
    // The range is set before the caller adds its onValueChanged listener, so setting it up cannot
    // be stored as a choice of the player's. Keep that order when adding a slider.
    slider.SetMinValue(range.min);
    slider.SetMaxValue(range.max);
    return slider;
}

/// A labelled on/off box; the check mark shows while on.
Toggle& MakeToggle(const std::string& name, GameObject& root, float x, float y, const std::string& caption) {
    ui.AddLabel(root, name + "Label", At({x, y}, {kColumnWidth, 36}), caption);
    // The box is 36 wide and centred at x + 150, so it ends at x + 168, just inside the column's
    // right edge at x + 170.
    Toggle& toggle = ui.AddToggle(root, name, At({x + kColumnWidth / 2 - 20, y}, {36, 36}), kTrack);
    ui.AddCheck(toggle, "Check", At({0, 0}, {22, 22}), menu_palette::kMarker);
    return toggle;
}

std::string Times(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2fx", static_cast<double>(v));
    return text;
}

// Rounds instead of truncating: 0.29f * 100 may land just under 29, and a plain cast would then
// show 28%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

// Relies on the joystick buttons being consecutive in KeyCode. Assign uses this split to replace
// keyboard and mouse keys apart from pad buttons, and Refresh to choose the column a key is shown
// in.
bool IsGamepadKey(KeyCode key) { return key >= KeyCode::JoystickButton0 && key <= KeyCode::JoystickButton15; }

/// Changes the settings in effect through `edit` and stores them.
void Edit(const std::function<void(PlayerSettings&)>& edit) {
    // Works on a copy, so the settings in effect stay as they were until Change receives the
    // finished set and can tell which keys differ.
    PlayerSettings next = SettingsApplier::current();
    edit(next);
    SettingsApplier::Change(next);
}

/// Whether two actions can be played at the same time, so one key must not serve both.
bool MeetInPlay(SettingsScreen::Scope a, SettingsScreen::Scope b) {
    using S = SettingsScreen::Scope;
    // Only a Hunt action and a Range action never meet: Thermal and Crouch may share a key, while
    // Jump, being Both, shares with neither.
    return a == S::Both || b == S::Both || a == b;
}

/// Rounds a slider's value to two decimals, so the store holds what the label shows.
float Rounded(float v) { return std::round(v * 100.0f) / 100.0f; }

}  // namespace

// ---------------------------------------------------------------- tables

const std::vector<SettingsScreen::Action>& SettingsScreen::kActions() {
    // The hunt's list first (with the moves the range shares), then the range's own.
    using S = Scope;
    // The index in this table is an action's identity: rebinding_, keyTexts and padTexts all use
    // it, and rows are laid out in this order. The flag picks the half of the input an entry
    // edits, so "ZoomStep+" and "ZoomStep-" are two rows over the positive and negative keys of
    // one binding.
    static const std::vector<Action> actions = {
        {"Fire1", "Fire1", false, "Fire", S::Both},
        {"Fire2", "Fire2", false, "Zoom", S::Both},  // on the range: run while walking forward
        {"ZoomStep+", "ZoomStep", false, "Zoom step in", S::Hunt},
        {"ZoomStep-", "ZoomStep", true, "Zoom step out", S::Hunt},
        {"Reload", "Reload", false, "Reload", S::Both},
        {"NextRifle", "NextRifle", false, "Next rifle", S::Hunt},
        {"HoldBreath", "HoldBreath", false, "Run (breath)", S::Hunt},
        {"Thermal", "Thermal", false, "Thermal view", S::Hunt},
        {"Jump", "Jump", false, "Jump", S::Both},
        {"Vertical+", "Vertical", false, "Forward", S::Both},
        {"Vertical-", "Vertical", true, "Back", S::Both},
        {"Horizontal-", "Horizontal", true, "Left", S::Both},
        {"Horizontal+", "Horizontal", false, "Right", S::Both},
        {"Aim", "Aim", false, "Aim", S::Range},
        {"ThrowGrenade", "ThrowGrenade", false, "Grenade", S::Range},
        {"Crouch", "Crouch", false, "Crouch", S::Range},
        {"Inventory", "Inventory", false, "Weapon grid", S::Range},
    };
    return actions;
}

const std::vector<std::pair<int, int>>& SettingsScreen::kResolutions() {
    // Must stay in ascending order of pixel count, because StepResolution takes the first match
    // from either end as the nearest size.
    static const std::vector<std::pair<int, int>> sizes = {
        {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160},
    };
    return sizes;
}

// Short captions for the keys named here; the rest use their KeyCode name, with two exceptions
// below.
std::string KeyCaption(KeyCode key) {
    switch (key) {
        case KeyCode::Mouse0: return "Mouse L";
        case KeyCode::Mouse1: return "Mouse R";
        case KeyCode::Mouse2: return "Mouse M";
        case KeyCode::LeftShift: return "L Shift";
        case KeyCode::RightShift: return "R Shift";
        case KeyCode::LeftControl: return "L Ctrl";
        case KeyCode::RightControl: return "R Ctrl";
        case KeyCode::LeftAlt: return "L Alt";
        case KeyCode::RightAlt: return "R Alt";
        case KeyCode::UpArrow: return "Up";
        case KeyCode::DownArrow: return "Down";
        case KeyCode::LeftArrow: return "Left";
        case KeyCode::RightArrow: return "Right";
        default: break;
    }
    std::string_view name = KeyCodeName(key);
    // The digit row loses its prefix: "Alpha7" has six characters and becomes "7".
    if (name.size() == 6 && name.substr(0, 5) == "Alpha") return std::string(name.substr(5));
    if (IsGamepadKey(key)) return "Pad " + std::to_string(static_cast<int>(key) - static_cast<int>(KeyCode::JoystickButton0));
    return std::string(name);
}

/// A pad button by its place on the standard layout.
std::string PadCaption(KeyCode key) {
    static const char* const names[] = {"South", "East", "West", "North", "LB", "RB", "Back", "Start",
                                        "L3",    "R3",   "D-pad up", "D-pad down", "D-pad left", "D-pad right",
                                        "Guide", "Pad 15"};
    // The offset from JoystickButton0 indexes the 16 names; a key outside that span falls back to
    // KeyCaption.
    int i = static_cast<int>(key) - static_cast<int>(KeyCode::JoystickButton0);
    return i >= 0 && i < 16 ? names[i] : KeyCaption(key);
}

// ---------------------------------------------------------------- behaviour

bool SettingsScreen::isOpen() const {
    const GameObject* go = screen.get();
    // False also when the canvas no longer exists, so callers need no check of their own.
    return go && go->activeSelf();
}

void SettingsScreen::Open() {
    GameObject* go = screen.get();
    if (!go) return;
    // Disabled here and enabled again by LateUpdate after Close. Entries whose component is gone
    // are skipped.
    for (const Ref<Component>& c : suspendWhileOpen)
        if (Component* comp = c.get()) comp->SetEnabled(false);
    // Drops a resume still waiting from a Close earlier in the same frame; otherwise LateUpdate
    // would wake the suspended components under the open screen.
    resumePending_ = false;
    go->SetActive(true);
    CancelRebind();
    showStatus("");
    // Last, so the widgets show the settings and bindings as they are now, including changes made
    // elsewhere while the screen was closed.
    Refresh();
}

void SettingsScreen::Close() {
    // Ends a capture still waiting for a key, so the prompt is not left showing and navigation is
    // handed back.
    CancelRebind();
    if (GameObject* go = screen.get()) go->SetActive(false);
    // Only a request: enabling the components here would let those updated later in this frame see
    // the key press that closed the screen.
    resumePending_ = true;
}

void SettingsScreen::Update() {
    // The frame after a rebind ended: its key (Escape above all) is no longer down, so
    // navigation can have the keys back without taking it as a press of its own.
    if (navigationPending_ && !rebinding_) {
        // Stands before the isOpen check so that navigation also returns when the screen was
        // closed during a capture. A new capture started meanwhile keeps it off, since rebinding_
        // is then set again.
        navigationPending_ = false;
        if (UiSystem* ui = UiSystem::Find()) ui->navigation = true;
    }
    if (!isOpen()) return;
    InputSystem& input = Input::system();
    if (rebinding_) {
        // Tested before the scan, which would otherwise come across Escape as an ordinary key.
        if (input.GetKeyDown(KeyCode::Escape)) {
            CancelRebind();
            return;
        }
        // Starts at 1 to leave out the zero code. If several keys go down in one frame, the one
        // with the lowest code wins and the rest are ignored.
        for (std::size_t k = 1; k < kKeyCodeCount; ++k) {
            auto key = static_cast<KeyCode>(k);
            if (input.GetKeyDown(key)) {
                Assign(key);
                return;
            }
        }
        return;
    }
}

void SettingsScreen::LateUpdate() {
    // After every update of the frame that closed the screen: whatever it suspended comes
    // back without seeing the key that closed it.
    if (!resumePending_) return;
    resumePending_ = false;
    for (const Ref<Component>& c : suspendWhileOpen)
        if (Component* comp = c.get()) comp->SetEnabled(true);
}

void SettingsScreen::Rebind(int index) {
    // The index comes from a row's button and must lie within kActions. A closed screen takes no
    // capture, as Update would not read the answer.
    if (index < 0 || index >= static_cast<int>(kActions().size()) || !isOpen()) return;
    rebinding_ = index;
    // Every key is the answer now, not a move of the focus.
    if (UiSystem* ui = UiSystem::Find()) ui->navigation = false;
    if (GameObject* p = prompt.get()) p->SetActive(true);
    if (Text* t = promptText.get())
        t->text = Concat("Press a key for ", kActions()[static_cast<std::size_t>(index)].caption,
                         "\n(Escape cancels)");
}

void SettingsScreen::CancelRebind() {
    // Only a capture that was really running asks for navigation back; the call made by Open
    // merely hides the prompt. The return itself waits for the next Update.
    if (rebinding_) navigationPending_ = true;
    rebinding_.reset();
    if (GameObject* p = prompt.get()) p->SetActive(false);
}

void SettingsScreen::Assign(KeyCode key) {
    // Reads the action before CancelRebind clears rebinding_. The reference stays valid afterwards
    // because the table is static.
    if (!rebinding_ || key == KeyCode::None || key == KeyCode::Escape) return;
    const Action& action = kActions()[static_cast<std::size_t>(*rebinding_)];
    CancelRebind();
    InputSystem& input = Input::system();
    const bool pad = IsGamepadKey(key);
    std::string moved;
    // Take the key away from every other action first, so one key never does two things.
    for (const Action& other : kActions()) {
        // Skips the action being bound, matched by input and half. The other half of the same
        // input is still checked: giving "Forward" the key of "Back" takes it away from "Back".
        if (std::string_view(other.input) == action.input && other.negative == action.negative) continue;
        if (!MeetInPlay(other.scope, action.scope)) continue;
        const InputBindings& bindings = input.bindings();
        std::optional<std::size_t> i = bindings.Find(other.input);
        if (!i) continue;
        // Edits a copy and hands both halves back through SetBinding, so the half that was not
        // touched is passed on unchanged.
        InputBinding b = bindings.binding(*i);
        std::vector<KeyCode>& keys = other.negative ? b.negative : b.positive;
        if (std::erase(keys, key) == 0) continue;
        input.SetBinding(other.input, b.positive, b.negative);
        // Holds one caption only: if several actions lose the key, the status line names the last
        // of them.
        moved = other.caption;
    }
    const InputBindings& bindings = input.bindings();
    std::optional<std::size_t> i = bindings.Find(action.input);
    if (!i) return;
    InputBinding b = bindings.binding(*i);
    std::vector<KeyCode>& keys = action.negative ? b.negative : b.positive;
    // Replaces only keys of the same kind. With W, Up and a pad button bound, pressing E leaves E
    // and the pad button.
    std::erase_if(keys, [pad](KeyCode k) { return IsGamepadKey(k) == pad; });
    // Goes in front, so Refresh lists the new key first.
    keys.insert(keys.begin(), key);
    input.SetBinding(action.input, b.positive, b.negative);

    std::string text = input.SerializeBindings();
    // Bindings equal to the defaults are stored as an empty text, the same state
    // RestoreDefaultKeys leaves, rather than as a written-out copy.
    if (text == InputBindings::Defaults().Serialize()) text.clear();
    Edit([&](PlayerSettings& s) { s.keyBindings = text; });
    showStatus(moved.empty() ? Concat(action.caption, ": ", KeyCaption(key))
                             : Concat(action.caption, ": ", KeyCaption(key), " (taken from ", moved, ")"));
    Refresh();
}

void SettingsScreen::RestoreDefaultKeys() {
    CancelRebind();
    // Clearing the text is enough: Change applies it to the input system, from which Refresh then
    // reads the keys.
    Edit([](PlayerSettings& s) { s.keyBindings.clear(); });
    showStatus("Keys back to the defaults");
    Refresh();
}

void SettingsScreen::StepResolution(int direction) {
    const auto& sizes = kResolutions();
    const PlayerSettings& now = SettingsApplier::current();
    // The next listed size beyond the current one, in the direction asked.
    auto area = [](int w, int h) { return static_cast<long long>(w) * h; };
    // Sizes are compared by pixel count, so one missing from the list still has neighbours. From
    // 1440 x 900 (1,296,000) a step up gives 1600 x 900 (1,440,000) and a step down 1366 x 768
    // (1,049,088).
    long long current = area(now.width, now.height);
    std::optional<std::pair<int, int>> pick;
    if (direction > 0) {
        for (const auto& s : sizes)
            if (area(s.first, s.second) > current) {
                pick = s;
                break;
            }
    } else {
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
            if (area(it->first, it->second) < current) {
                pick = *it;
                break;
            }
    }
    // Already at or past the end of the list in that direction: nothing is changed or stored.
    if (!pick) return;
    Edit([&](PlayerSettings& s) {
        s.width = pick->first;
        s.height = pick->second;
    });
    Refresh();
}

void SettingsScreen::Refresh() {
    const PlayerSettings& s = SettingsApplier::current();
    auto slider = [](const Ref<Slider>& ref, const Ref<Text>& label, float value, std::string text) {
        // Set without notifying, because the listener calls Edit and then Refresh; a notifying
        // setter would store the value again and come back here.
        if (Slider* sl = ref.get()) sl->SetValueWithoutNotify(value);
        if (Text* t = label.get()) t->text = std::move(text);
    };
    slider(mouseSensitivity, mouseValue, s.mouseSensitivity, Times(s.mouseSensitivity));
    slider(gamepadSensitivity, gamepadValue, s.gamepadSensitivity, Times(s.gamepadSensitivity));
    slider(zoomSensitivity, zoomValue, s.zoomSensitivity, Times(s.zoomSensitivity));
    slider(masterVolume, masterValue, s.masterVolume, Percent(s.masterVolume));
    slider(musicVolume, musicValue, s.musicVolume, Percent(s.musicVolume));
    slider(effectsVolume, effectsValue, s.effectsVolume, Percent(s.effectsVolume));
    // The slider counts steps, so the percentage is divided as an integer while the label keeps
    // the exact figure. With a step of 5, a stored 77 would put the handle at 15 and still read
    // 77%.
    slider(renderScale, renderScaleValue, static_cast<float>(s.renderScale / PlayerSettings::kRenderScaleStep),
           std::to_string(s.renderScale) + "%");
    auto toggle = [](const Ref<Toggle>& ref, bool on) {
        if (Toggle* t = ref.get()) t->SetIsOnWithoutNotify(on);
    };
    toggle(invertY, s.invertY);
    toggle(holdToAim, s.holdToAim);
    toggle(fullscreen, s.fullscreen);
    toggle(vsync, s.vsync);
    toggle(showFrameRate, s.showFrameRate);
    if (Text* t = resolution.get()) t->text = Concat(s.width, " x ", s.height);

    // Reads the bindings live in the input system rather than the stored text, so default keys are
    // shown as well.
    const InputBindings& bindings = Input::system().bindings();
    for (std::size_t a = 0; a < kActions().size(); ++a) {
        const Action& action = kActions()[a];
        std::string keys, pad;
        auto add = [](std::string& text, const std::string& caption) {
            if (!text.empty()) text += " / ";
            text += caption;
        };
        if (std::optional<std::size_t> i = bindings.Find(action.input)) {
            const InputBinding& b = bindings.binding(*i);
            // Splits the keys of this half by device and joins each list with " / ", in binding
            // order.
            for (KeyCode k : action.negative ? b.negative : b.positive) add(IsGamepadKey(k) ? pad : keys, IsGamepadKey(k) ? PadCaption(k) : KeyCaption(k));
            // Triggers are axes, not key codes, so they come from the binding's gamepad field.
            // They count for the positive half only.
            if (b.gamepad == GamepadAxis::RightTrigger && !action.negative) add(pad, "RT");
            if (b.gamepad == GamepadAxis::LeftTrigger && !action.negative) add(pad, "LT");
        }
        // The wheel and the D-pad step the zoom too ("Mouse ScrollWheel").
        if (std::string_view(action.input) == "ZoomStep") {
            // Fixed captions, added whatever keys are bound; rebinding the zoom step does not
            // remove them.
            add(keys, action.negative ? "Wheel down" : "Wheel up");
            add(pad, action.negative ? "D-pad down" : "D-pad up");
        }
        // The bounds check allows for a screen whose rows have not been built. An action with no
        // key shows "-" instead of a blank button.
        if (a < keyTexts.size())
            if (Text* t = keyTexts[a].get()) t->text = keys.empty() ? "-" : keys;
        if (a < padTexts.size())
            if (Text* t = padTexts[a].get()) t->text = pad.empty() ? "-" : pad;
    }
}

void SettingsScreen::showStatus(const std::string& text) {
    if (Text* t = status.get()) t->text = text;
}

// ---------------------------------------------------------------- building

SettingsScreen& BuildSettingsScreen(int sortingOrder) {
    // The controller is an object apart from the canvas. Closing deactivates the canvas only, and
    // the controller must still get Update and LateUpdate afterwards to hand back navigation and
    // the suspended components. The frame-rate counter sits here too, so it does not depend on the
    // screen being open.
    GameObject& controller = CreateGameObject("SettingsScreen");
    SettingsScreen& screen = controller.AddComponent<SettingsScreen>();
    controller.AddComponent<FrameRateCounter>();
    // The listeners hold this reference and test it before use, so a click after the component is
    // gone does nothing.
    Ref<SettingsScreen> self(screen);

    GameObject& root = WidgetBuilder::MakeCanvas("Settings", sortingOrder);
    screen.screen = root;

    // The shade catches every pointer, so nothing under the screen can be clicked.
    ui.AddPanel(root, "Shade", WidgetRect::Stretched(), kShade);
    // Lets pointers through, as the shade behind it already stops them.
    ui.AddPanel(root, "Panel", At({0, 0}, {1240, 690}), kPanel, Pointers::PassThrough);
    ui.AddLabel(root, "Title", At({0, 318}, {600, 48}), "SETTINGS", ui.text(38).Aligned(TextAnchor::MiddleCenter));

    auto onSlider = [&](Slider& slider, std::function<void(PlayerSettings&, float)> set) {
        // Copies the setter into the listener, since the parameter ends with this call while the
        // listener lives on. Refresh then moves the handle to the rounded value: dragging to 0.834
        // stores and shows 0.83.
        slider.onValueChanged.AddListener([self, set](float v) {
            Edit([&](PlayerSettings& s) { set(s, Rounded(v)); });
            if (self) self->Refresh();
        });
    };
    auto onToggle = [&](Toggle& toggle, std::function<void(PlayerSettings&, bool)> set) {
        toggle.onValueChanged.AddListener([self, set](bool on) {
            Edit([&](PlayerSettings& s) { set(s, on); });
            if (self) self->Refresh();
        });
    };

    // ----- look and aim -----
    const float x0 = kColumnX[0];
    Header("LookHeader", root, x0, kHeaderY, "LOOK AND AIM");
    Slider& mouse = MakeSlider("Sensitivity", root, x0, 205, "Mouse sensitivity", PlayerSettings::kSensitivityRange,
                               screen.mouseValue);
    onSlider(mouse, [](PlayerSettings& s, float v) { s.mouseSensitivity = v; });
    screen.mouseSensitivity = mouse;
    Slider& pad = MakeSlider("GamepadSensitivity", root, x0, 130, "Gamepad sensitivity",
                             PlayerSettings::kSensitivityRange, screen.gamepadValue);
    onSlider(pad, [](PlayerSettings& s, float v) { s.gamepadSensitivity = v; });
    screen.gamepadSensitivity = pad;
    Slider& zoom = MakeSlider("ZoomSensitivity", root, x0, 55, "Zoomed sensitivity",
                              PlayerSettings::kZoomSensitivityRange, screen.zoomValue);
    onSlider(zoom, [](PlayerSettings& s, float v) { s.zoomSensitivity = v; });
    screen.zoomSensitivity = zoom;
    Toggle& invert = MakeToggle("InvertY", root, x0, -15, "Invert Y");
    onToggle(invert, [](PlayerSettings& s, bool on) { s.invertY = on; });
    screen.invertY = invert;
    Toggle& hold = MakeToggle("HoldToAim", root, x0, -65, "Hold to zoom (off: toggle)");
    onToggle(hold, [](PlayerSettings& s, bool on) { s.holdToAim = on; });
    screen.holdToAim = hold;
    // What the last change did, in the middle of the bottom row between BACK and DEFAULT KEYS.
    screen.status = ui.AddLabel(root, "Status", At({kColumnX[1], -285}, {kColumnWidth, 60}), "",
                                ui.text(20).Colored(kDim).Aligned(TextAnchor::MiddleCenter));
    Button& back = ui.AddButton(root, "Back", At({x0, -285}, {220, 58}), "BACK", Face(kButton, 26));
    back.cancels = true;  // Escape and the pad's back press it: the screen on top closes first
    back.onClick.AddListener([self] {
        if (self) self->Close();
    });

    // ----- display and sound -----
    const float x1 = kColumnX[1];
    Header("DisplayHeader", root, x1, kHeaderY, "DISPLAY");
    Toggle& full = MakeToggle("Fullscreen", root, x1, 222, "Fullscreen");
    onToggle(full, [](PlayerSettings& s, bool on) { s.fullscreen = on; });
    screen.fullscreen = full;
    ui.AddLabel(root, "ResolutionLabel", At({x1, 180}, {kColumnWidth, 36}), "Resolution");
    // The arrows and the value touch edge to edge: with x1 at 0, "<" covers -10 to 30, the size 30
    // to 150 and ">" 150 to 190.
    Button& smaller = ui.AddButton(root, "ResolutionPrev", At({x1 + 10, 180}, {40, 36}), "<", Face(kQuiet));
    smaller.onClick.AddListener([self] {
        if (self) self->StepResolution(-1);
    });
    screen.resolution = ui.AddLabel(root, "ResolutionValue", At({x1 + 90, 180}, {120, 36}), "",
                                    ui.text(kTextSize).Aligned(TextAnchor::MiddleCenter));
    Button& larger = ui.AddButton(root, "ResolutionNext", At({x1 + 170, 180}, {40, 36}), ">", Face(kQuiet));
    larger.onClick.AddListener([self] {
        if (self) self->StepResolution(+1);
    });
    Toggle& sync = MakeToggle("VSync", root, x1, 138, "Vertical sync");
    onToggle(sync, [](PlayerSettings& s, bool on) { s.vsync = on; });
    screen.vsync = sync;
    Toggle& fps = MakeToggle("ShowFps", root, x1, 96, "Show frame rate");
    onToggle(fps, [](PlayerSettings& s, bool on) { s.showFrameRate = on; });
    screen.showFrameRate = fps;
    // The 3D world's share of the window's size; the HUD and text stay sharp. The slider
    // counts steps, so the keys and the pad move it one step a press.
    constexpr int kStep = PlayerSettings::kRenderScaleStep;
    Slider& scale = MakeSlider("RenderScale", root, x1, 38, "Render scale (3D)",
                               {static_cast<float>(PlayerSettings::kMinRenderScale / kStep),
                                static_cast<float>(PlayerSettings::kMaxRenderScale / kStep)},
                               screen.renderScaleValue);
    scale.SetWholeNumbers(true);
    scale.onValueChanged.AddListener([self](float steps) {
        // Turns the step count back into a percentage. The clamp matters if a limit is not a
        // multiple of the step: a minimum of 33 with a step of 5 gives a lowest position of 6, or
        // 30, which is raised to 33.
        const int percent = static_cast<int>(std::lround(steps)) * kStep;
        Edit([&](PlayerSettings& s) {
            s.renderScale = std::clamp(percent, PlayerSettings::kMinRenderScale, PlayerSettings::kMaxRenderScale);
        });
        if (self) self->Refresh();
    });
    screen.renderScale = scale;

    Header("SoundHeader", root, x1, -22, "SOUND");
    Slider& master = MakeSlider("MasterVolume", root, x1, -80, "Master volume", PlayerSettings::kVolumeRange,
                                screen.masterValue);
    onSlider(master, [](PlayerSettings& s, float v) { s.masterVolume = v; });
    screen.masterVolume = master;
    Slider& music = MakeSlider("MusicVolume", root, x1, -150, "Music volume", PlayerSettings::kVolumeRange,
                               screen.musicValue);
    onSlider(music, [](PlayerSettings& s, float v) { s.musicVolume = v; });
    screen.musicVolume = music;
    Slider& effects = MakeSlider("EffectsVolume", root, x1, -220, "Effects volume", PlayerSettings::kVolumeRange,
                                 screen.effectsValue);
    onSlider(effects, [](PlayerSettings& s, float v) { s.effectsVolume = v; });
    screen.effectsVolume = effects;

    // ----- keys -----
    const float x2 = kColumnX[2];
    Header("KeysHeader", root, x2, kHeaderY, "KEYS");
    // A one-unit node at the centre, so the rows under it use the same coordinates as children of
    // the root.
    GameObject& bind = ui.AddNode(root, "Bind", At({0, 0}, {1, 1}));
    constexpr float kRowStep = 30.0f, kFirstRow = 250.0f;
    ui.AddLabel(bind, "HuntKeysTitle", At({x2 - 110, kFirstRow}, {120, 26}), "HUNT", ui.text(18).Colored(kDim));
    ui.AddLabel(bind, "KeysColumn", At({x2 + 35, kFirstRow}, {130, 26}), "Keys", ui.text(18).Colored(kDim));
    ui.AddLabel(bind, "PadColumn", At({x2 + 130, kFirstRow}, {80, 26}), "Pad", ui.text(18).Colored(kDim));
    const ButtonStyle keyFace = Face(kQuiet, 16);
    // The hunt's list fills the keys column; the range's own actions sit under their title
    // at the foot of the first column, where the look settings end.
    constexpr float kRangeTitleY = -100.0f;
    ui.AddLabel(bind, "RangeKeysTitle", At({x0 - 110, kRangeTitleY}, {120, 26}), "RANGE", ui.text(18).Colored(kDim));
    // Rows count from 1 because row 0 holds the title. The 13 hunt rows run from 220 down to -140,
    // the four range rows from -130 to -220.
    std::size_t huntRow = 1, rangeRow = 1;
    for (std::size_t a = 0; a < SettingsScreen::kActions().size(); ++a) {
        const SettingsScreen::Action& action = SettingsScreen::kActions()[a];
        const bool range = action.scope == SettingsScreen::Scope::Range;
        const float x = range ? x0 : x2;
        const float y = range ? kRangeTitleY - kRowStep * static_cast<float>(rangeRow++)
                              : kFirstRow - kRowStep * static_cast<float>(huntRow++);
        ui.AddLabel(bind, std::string("Caption") + action.id, At({x - 110, y}, {120, 26}), action.caption, 17);
        // Copied into the click listener by value, as it must outlive this pass of the loop.
        const int index = static_cast<int>(a);
        // Both columns wait for a key: a keyboard or mouse key replaces the keyboard ones,
        // a pad button the pad ones.
        auto keyButton = [&](const std::string& name, float keyX, float width) -> Text& {
            Button& key = ui.AddButton(bind, name, At({keyX, y}, {width, 26}), "", keyFace);
            key.onClick.AddListener([self, index] {
                if (self) self->Rebind(index);
            });
            // The caption starts empty: Refresh writes the keys in.
            return ui.AddLabel(key.gameObject(), name + "Caption", WidgetRect::Stretched(), "", keyFace.caption);
        };
        // Exactly one entry is added to each list per action, in table order; Refresh depends on
        // keyTexts[a] and padTexts[a] belonging to action a.
        screen.keyTexts.emplace_back(keyButton(action.id, x + 35, 130));
        screen.padTexts.emplace_back(keyButton(std::string(action.id) + "Pad", x + 130, 80));
    }
    // Pause is Escape and the pad's Start everywhere; it cannot be moved.
    {
        // After the loop huntRow is 14, the first free row, which puts this line at -170. Its
        // texts are plain labels, outside keyTexts and padTexts, so Refresh never rewrites them.
        const float y = kFirstRow - kRowStep * static_cast<float>(huntRow);
        ui.AddLabel(bind, "CaptionPause", At({x2 - 110, y}, {120, 26}), "Pause", 17);
        ui.AddLabel(bind, "PauseKeys", At({x2 + 35, y}, {130, 26}), "Escape", ui.text(16).Colored(kDim));
        ui.AddLabel(bind, "PausePad", At({x2 + 130, y}, {80, 26}), "Start", ui.text(16).Colored(kDim));
    }
    Button& defaults = ui.AddButton(root, "Defaults", At({x2, -285}, {220, 58}), "DEFAULT KEYS", Face(kQuiet, 22));
    defaults.onClick.AddListener([self] {
        if (self) self->RestoreDefaultKeys();
    });

    // ----- the key prompt, over everything -----
    GameObject& prompt = ui.AddPanel(root, "Prompt", WidgetRect::Stretched(), {0, 0, 0, 0.7f});
    ui.AddPanel(prompt, "PromptBox", At({0, 0}, {560, 160}), kPanel, Pointers::PassThrough);
    screen.promptText =
        ui.AddLabel(prompt, "PromptText", At({0, 0}, {520, 130}), "", ui.text(28).Aligned(TextAnchor::MiddleCenter));
    // Hidden until Rebind shows it; CancelRebind hides it again, both on Escape and when a key was
    // assigned.
    prompt.SetActive(false);
    screen.prompt = prompt;

    // Handed over closed, with values and key captions still empty. Show it through Open, which
    // fills them; activating the canvas directly would skip that and the suspending.
    root.SetActive(false);
    return screen;
}

}  // namespace quarry
