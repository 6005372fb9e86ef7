#pragma once
// The settings a player changes on the settings screen: look, aim, keys, display, sound.
//
// They live in the preference store under keys of their own ("settings.mouse_sensitivity",
// ...), apart from the game's progress keys. Loading checks every stored value: one that is
// out of range, not finite, of the wrong type or unparsable is replaced by its default with
// one log line naming the key, so a hand-edited or damaged store never stops the game.
// Keys the game does not know are left alone.
#include <functional>
#include <string>
#include <string_view>

namespace quarry {

class PrefsStore;

/// Allowed range of a number setting (inclusive).
struct SettingRange {
    float min;
    float max;
};

struct PlayerSettings {
    // ----- keys in the preference store -----
    static constexpr const char* kMouseSensitivityKey = "settings.mouse_sensitivity";
    static constexpr const char* kGamepadSensitivityKey = "settings.gamepad_sensitivity";
    static constexpr const char* kZoomSensitivityKey = "settings.zoom_sensitivity";
    static constexpr const char* kInvertYKey = "settings.invert_y";
    static constexpr const char* kHoldToAimKey = "settings.hold_to_aim";
    static constexpr const char* kKeyBindingsKey = "settings.key_bindings";
    static constexpr const char* kFullscreenKey = "settings.fullscreen";
    static constexpr const char* kResolutionKey = "settings.resolution";
    static constexpr const char* kVSyncKey = "settings.vsync";
    static constexpr const char* kMasterVolumeKey = "settings.master_volume";
    static constexpr const char* kMusicVolumeKey = "settings.music_volume";
    static constexpr const char* kEffectsVolumeKey = "settings.effects_volume";
    static constexpr const char* kShowFrameRateKey = "settings.show_fps";

    // ----- ranges -----
    static constexpr SettingRange kSensitivityRange{0.1f, 5.0f};
    static constexpr SettingRange kZoomSensitivityRange{0.2f, 2.0f};
    static constexpr SettingRange kVolumeRange{0.0f, 1.0f};
    static constexpr int kMinWidth = 640, kMaxWidth = 7680;
    static constexpr int kMinHeight = 360, kMaxHeight = 4320;

    // ----- look and aim -----
    /// Multiplier on look from the mouse.
    float mouseSensitivity = 1.0f;
    /// Multiplier on look from the right stick.
    float gamepadSensitivity = 1.0f;
    /// Multiplier on look while zoomed through the scope, on top of the sensitivities.
    float zoomSensitivity = 1.0f;
    /// Moving the mouse or stick up looks down.
    bool invertY = false;
    /// Zoom while the zoom button is held (false: a press toggles it).
    bool holdToAim = false;
    /// Key bindings in the input layer's text form; empty means the defaults.
    std::string keyBindings;

    // ----- display -----
    bool fullscreen = false;
    /// Window (or fullscreen mode) size in pixels.
    int width = 1280;
    int height = 720;
    bool vsync = true;
    /// A small frame-rate counter in a corner of the screen.
    bool showFrameRate = false;

    // ----- sound, 0 to 1 -----
    /// Scales every sound, on top of the menu's music on/off switch.
    float masterVolume = 1.0f;
    /// Scales the music only.
    float musicVolume = 1.0f;
    /// Scales every sound that is not music.
    float effectsVolume = 1.0f;

    /// Checks a key-bindings text; false with a reason when the input layer would refuse it.
    using BindingsCheck = std::function<bool(std::string_view text, std::string* reason)>;

    /// Reads every setting from `store`; absent keys take their defaults, bad values
    /// their defaults with one log line each. `checkBindings`, when given, vets the
    /// stored bindings text the same way.
    static PlayerSettings Load(const PrefsStore& store, const BindingsCheck& checkBindings = {});
    /// Writes every setting whose stored value differs (each write goes through at once).
    /// False when a write did not reach the file (the store has logged it).
    bool Save(PrefsStore& store) const;

    /// "1280x720".
    std::string resolutionText() const;
    /// Parses "WIDTHxHEIGHT" within the allowed sizes.
    static bool ParseResolution(std::string_view text, int* width, int* height);

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace quarry
