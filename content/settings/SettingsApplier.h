#pragma once
// The player's settings in effect, and where each one goes: look and keys to the input
// system, the zoomed look to the rifle rigs, hold-or-toggle to the rigs' input, volumes
// to the audio listener, the frame-rate counter, and the display settings to the window
// (through a hook the windowed game installs; headless runs have no window to change),
// and the render scale to the renderer (another such hook).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/PlayerSettings.h"

namespace quarry {

class SettingsApplier {
public:
    /// Receives the display settings (fullscreen, resolution, vsync) when they are applied.
    using DisplayHook = std::function<void(const PlayerSettings&)>;
    /// Receives the render scale (percent) when it is applied.
    using RenderScaleHook = std::function<void(int percent)>;

    /// The settings in effect (defaults until loaded).
    static const PlayerSettings& current();
    /// Reads the settings from the installed preference store and applies all of them.
    static void LoadAndApply();
    /// Applies `next` and writes the keys that changed to the store at once. The display
    /// hook hears of it only when a display setting changed.
    static void Change(const PlayerSettings& next);
    /// Applies `settings` without touching the store (every part, the display included).
    static void Apply(const PlayerSettings& settings);
    /// The window's part; an empty hook for headless runs (and when the window closes).
    static void SetDisplayHook(DisplayHook hook);
    /// The renderer's part; an empty hook for headless runs (and when the window closes).
    static void SetRenderScaleHook(RenderScaleHook hook);
    /// On the first windowed start (no render scale stored yet) picks the render scale for
    /// the GL renderer named `glRenderer`, applies it and stores it, so the player's later
    /// choice holds. True when it chose.
    static bool ChooseRenderScale(std::string_view glRenderer);
    /// The settings that change what recorded input does (look, aim, keys), as recording
    /// metadata, so a replay reads the input as the recorded run did.
    static std::vector<std::pair<std::string, std::string>> RecordingMetadata(const PlayerSettings& settings);
    /// `base` with those settings taken from a recording's metadata (`lookup` gives a
    /// value by key); absent ones keep `base`'s, bad ones fall back as a load would.
    static PlayerSettings FromRecording(const PlayerSettings& base,
                                        const std::function<std::optional<std::string>(std::string_view)>& lookup);
    /// Whether the input layer would take `text` as bindings (for PlayerSettings::Load).
    static bool CheckBindings(std::string_view text, std::string* reason);
};

}  // namespace quarry
