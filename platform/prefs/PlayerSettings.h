#pragma once
// The settings a player changes on the settings screen: look, aim, keys, display, sound.
//
// They live in the preference store under keys of their own ("settings.mouse_sensitivity",
// ...; PrefKeys.h lists them with their defaults), apart from the game's progress keys.
// Loading checks every stored value: one that is out of range, not finite, of the wrong type
// or unparsable is replaced by its default with one log line naming the key, so a
// hand-edited or damaged store never stops the game. Keys the game does not know are left
// alone.
#include <functional>
#include <string>
#include <string_view>

#include "platform/prefs/PrefKeys.h"

namespace quarry {

class PrefsStore;

/// Allowed range of a number setting (inclusive).
struct SettingRange {
    float min;
    float max;
};

struct PlayerSettings {
    // ----- ranges -----
    static constexpr SettingRange kSensitivityRange{0.1f, 5.0f};
    static constexpr SettingRange kZoomSensitivityRange{0.2f, 2.0f};
    static constexpr SettingRange kVolumeRange{0.0f, 1.0f};
    static constexpr int kMinWidth = 640, kMaxWidth = 7680;
    static constexpr int kMinHeight = 360, kMaxHeight = 4320;
    /// Render scale in percent of the window's size; the settings screen steps by kRenderScaleStep.
    static constexpr int kMinRenderScale = 50, kMaxRenderScale = 100, kRenderScaleStep = 5;
    /// What a software rasteriser gets on the first windowed start: the level-10 hunt in a
    /// window on two cores goes from about 25 to 36 fps (75% gains about 15%; decisions.md).
    static constexpr int kSoftwareRenderScale = 50;

    // ----- look and aim -----
    /// Multiplier on look from the mouse.
    float mouseSensitivity = PrefKeys::MouseSensitivity.absent();
    /// Multiplier on look from the right stick.
    float gamepadSensitivity = PrefKeys::GamepadSensitivity.absent();
    /// Multiplier on look while zoomed through the scope, on top of the sensitivities.
    float zoomSensitivity = PrefKeys::ZoomSensitivity.absent();
    /// Moving the mouse or stick up looks down.
    bool invertY = PrefKeys::InvertY.absent();
    /// Zoom while the zoom button is held (false: a press toggles it).
    bool holdToAim = PrefKeys::HoldToAim.absent();
    /// Key bindings in the input layer's text form; empty means the defaults.
    std::string keyBindings{PrefKeys::KeyBindings.absent()};

    // ----- display -----
    bool fullscreen = PrefKeys::Fullscreen.absent();
    /// Window (or fullscreen mode) size in pixels; the default is the one of
    /// PrefKeys::Resolution.
    int width = 1280;
    int height = 720;
    bool vsync = PrefKeys::VSync.absent();
    /// Percent of the window's size the 3D world is drawn at (kMinRenderScale to 100); the
    /// HUD, menus and text stay at the window's size.
    int renderScale = PrefKeys::RenderScale.absent();
    /// A small frame-rate counter in a corner of the screen.
    bool showFrameRate = PrefKeys::ShowFrameRate.absent();

    // ----- sound, 0 to 1 -----
    /// Scales every sound, on top of the menu's music on/off switch.
    float masterVolume = PrefKeys::MasterVolume.absent();
    /// Scales the music only.
    float musicVolume = PrefKeys::MusicVolume.absent();
    /// Scales every sound that is not music.
    float effectsVolume = PrefKeys::EffectsVolume.absent();

    /// Checks a key-bindings text; false with a reason when the input layer would refuse it.
    using BindingsCheck = std::function<bool(std::string_view text, std::string* reason)>;

    /// Reads every setting from `store`; absent keys take their defaults, bad values
    /// their defaults with one log line each. `checkBindings`, when given, vets the
    /// stored bindings text the same way.
    static PlayerSettings Load(const PrefsStore& store, const BindingsCheck& checkBindings = {});
    /// Writes every setting whose stored value differs (each write goes through at once).
    /// False when a write did not reach the file (the store has logged it).
    bool Save(PrefsStore& store) const;

    /// The render scale for a first start on the GL renderer named `glRenderer` (the
    /// driver's GL_RENDERER): kSoftwareRenderScale on a software rasteriser, else 100.
    static int AutomaticRenderScale(std::string_view glRenderer);
    /// Whether `glRenderer` names a software rasteriser.
    static bool IsSoftwareRenderer(std::string_view glRenderer);

    /// "1280x720".
    std::string resolutionText() const;
    /// Parses "WIDTHxHEIGHT" within the allowed sizes.
    static bool ParseResolution(std::string_view text, int* width, int* height);

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace quarry
