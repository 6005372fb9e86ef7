#pragma once
// The settings screen: look and aim, display, sound and keys, reachable from the main
// menu and from the hunt's pause menu. Every change is applied and stored at once.
//
// Controls a player (or a bot) clicks, by object path:
//   sliders  "Settings/Sensitivity", "Settings/GamepadSensitivity", "Settings/ZoomSensitivity",
//            "Settings/MasterVolume", "Settings/MusicVolume", "Settings/EffectsVolume",
//            "Settings/RenderScale" (in steps of PlayerSettings::kRenderScaleStep percent)
//   toggles  "Settings/InvertY", "Settings/HoldToAim", "Settings/Fullscreen", "Settings/VSync",
//            "Settings/ShowFps"
//   buttons  "Settings/ResolutionPrev", "Settings/ResolutionNext", "Settings/Defaults",
//            "Settings/Back", and one key button per action "Settings/Bind/<id>" and its pad
//            column "Settings/Bind/<id>Pad" (ids in SettingsScreen::kActions: "Fire1",
//            "Thermal", "Jump", "Horizontal+", ...)
// While a key button waits for its key, "Settings/Prompt" covers the screen; Escape cancels.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/KeyCode.h"

namespace quarry {

class GameObject;
class Slider;
class Text;
class Toggle;

class SettingsScreen final : public Component {
public:
    /// Where an action is played: a key may serve one hunt-only and one range-only action,
    /// since the two are never played at once, but never two actions that meet in play.
    enum class Scope { Both, Hunt, Range };
    /// One rebindable action: a named input and the direction of its keys.
    struct Action {
        const char* id;       ///< object name suffix ("Settings/Bind/<id>")
        const char* input;    ///< the named input
        bool negative;        ///< the input's negative keys (an axis's left or back)
        const char* caption;  ///< what the player reads
        Scope scope;          ///< where it is played
    };
    static const std::vector<Action>& kActions();
    /// Sizes the resolution buttons step through.
    static const std::vector<std::pair<int, int>>& kResolutions();

    /// The screen's widgets (the root "Settings" canvas), shown while open.
    Ref<GameObject> screen;
    /// Components switched off while the screen is open and on again after it closes (the
    /// frame's updates are over by then), so a key that closes the screen, such as Escape,
    /// reaches nothing behind it.
    std::vector<Ref<Component>> suspendWhileOpen;

    // Widgets, wired by BuildSettingsScreen.
    Ref<Slider> mouseSensitivity, gamepadSensitivity, zoomSensitivity, masterVolume, musicVolume, effectsVolume;
    Ref<Text> mouseValue, gamepadValue, zoomValue, masterValue, musicValue, effectsValue;
    /// Counts steps of kRenderScaleStep percent (whole numbers), so a key or pad press moves one step.
    Ref<Slider> renderScale;
    Ref<Text> renderScaleValue;
    Ref<Toggle> invertY, holdToAim, fullscreen, vsync, showFrameRate;
    Ref<Text> resolution, status, promptText;
    Ref<GameObject> prompt;
    std::vector<Ref<Text>> keyTexts;  ///< one per action, in kActions order
    std::vector<Ref<Text>> padTexts;  ///< the pad column, likewise

    void Update() override;
    void LateUpdate() override;

    /// Shows the screen with the settings in effect.
    void Open();
    /// Hides it (a pending key capture is dropped).
    void Close();
    bool isOpen() const;

    /// Waits for the key of action `index` (kActions order).
    void Rebind(int index);
    void CancelRebind();
    /// The action waiting for its key, if any.
    std::optional<int> rebinding() const { return rebinding_; }
    /// Gives `key` to the waiting action: a keyboard or mouse key replaces the action's
    /// keyboard and mouse keys, a gamepad button its gamepad buttons; another action
    /// holding the key loses it. Stored at once.
    void Assign(KeyCode key);
    /// Every key back to the defaults.
    void RestoreDefaultKeys();
    /// Steps the resolution through kResolutions (direction -1 or +1).
    void StepResolution(int direction);

    /// Re-reads every widget from the settings in effect.
    void Refresh();

private:
    void showStatus(const std::string& text);

    std::optional<int> rebinding_;
    bool resumePending_ = false;
    /// Navigation comes back at the next frame's update (see Update).
    bool navigationPending_ = false;
};

/// Builds the screen's canvas (root "Settings", hidden) with its controller and the
/// frame-rate counter, inside a scene build. `sortingOrder` puts it above the scene's
/// other canvases.
SettingsScreen& BuildSettingsScreen(int sortingOrder = 100);

/// The text the key buttons show for a key ("Space", "Mouse 1", "Pad South", ...).
std::string KeyCaption(KeyCode key);

}  // namespace quarry
