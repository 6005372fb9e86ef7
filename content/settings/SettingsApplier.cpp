/*
 * Keeps the program's one current PlayerSettings and pushes it out to input, aiming, audio, the
 * frame-rate counter and, through two hooks, the display and render scale. LoadAndApply and Apply
 * push everything without saving; Change saves, and calls a hook only when its values differ;
 * ChooseRenderScale fills in a scale when none is stored. The recording functions work on copies
 * in a scratch store and leave the current settings alone. Set the hooks before the first Apply,
 * or it passes them by.
 */
#include "content/settings/SettingsApplier.h"

#include <charconv>

#include "content/settings/FrameRateCounter.h"
#include "hunt/RigInputController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace quarry {
namespace {

PlayerSettings& settings() {
    static PlayerSettings s;
    return s;
}

SettingsApplier::DisplayHook& displayHook() {
    static SettingsApplier::DisplayHook hook;
    return hook;
}

SettingsApplier::RenderScaleHook& renderScaleHook() {
    static SettingsApplier::RenderScaleHook hook;
    return hook;
}

// Lists the fields that make Change call the display hook. A display field missing here would be
// saved but not reach the hook until the next Apply.
bool sameDisplay(const PlayerSettings& a, const PlayerSettings& b) {
    return a.fullscreen == b.fullscreen && a.width == b.width && a.height == b.height && a.vsync == b.vsync;
}

void applyBindings(const std::string& text) {
    InputSystem& input = Input::system();
    // Resetting first makes empty text mean the default keys and clears custom keys left from the
    // settings applied before.
    input.ResetBindings();
    if (text.empty()) return;
    std::string error;
    // Load has vetted stored text already; this only fails for text set by code.
    if (!input.LoadBindings(text, &error))
        Debug::LogWarning(Concat("settings: ", PrefKeys::KeyBindings.name(), " refused (", error, "); default keys"));
}

// The settings a recording carries: each key with whether it is a float (else 0/1 or text).
struct RecordedKey {
    std::string_view key;
    enum Kind { Number, Flag, Text } kind;
};
// Read in both directions: RecordingMetadata keeps these keys alone, and FromRecording looks up
// each of them. A setting not listed here keeps the base's value in a replay.
constexpr RecordedKey kRecordedKeys[] = {
    {PrefKeys::MouseSensitivity.name(), RecordedKey::Number},
    {PrefKeys::GamepadSensitivity.name(), RecordedKey::Number},
    {PrefKeys::ZoomSensitivity.name(), RecordedKey::Number},
    {PrefKeys::InvertY.name(), RecordedKey::Flag},
    {PrefKeys::HoldToAim.name(), RecordedKey::Flag},
    {PrefKeys::KeyBindings.name(), RecordedKey::Text},
};

// Runs in full on every Change, however small, so each line must stand being repeated with an
// unchanged value.
void applyAllButDisplay(const PlayerSettings& s) {
    InputSystem& input = Input::system();
    input.SetMouseSensitivity(s.mouseSensitivity);
    input.SetGamepadSensitivity(s.gamepadSensitivity);
    input.SetInvertY(s.invertY);
    applyBindings(s.keyBindings);
    SniperRigController::zoomedLookFactor = s.zoomSensitivity;
    RigInputController::holdToZoom = s.holdToAim;
    AudioListener::SetSettingsVolume(s.masterVolume);
    AudioListener::SetGroupVolume(SoundGroup::Music, s.musicVolume);
    AudioListener::SetGroupVolume(SoundGroup::Effects, s.effectsVolume);
    FrameRateCounter::shown = s.showFrameRate;
}

}  // namespace

// Also drops both hooks, so they must be set again before display or render scale changes can take
// effect.
QUARRY_SHARED_STATICS(SettingsApplier, [] {
    settings() = PlayerSettings();
    displayHook() = nullptr;
    renderScaleHook() = nullptr;
});

const PlayerSettings& SettingsApplier::current() { return settings(); }

void SettingsApplier::LoadAndApply() { Apply(PlayerSettings::Load(Prefs::Store(), CheckBindings)); }

void SettingsApplier::Apply(const PlayerSettings& s) {
    settings() = s;
    applyAllButDisplay(s);
    if (displayHook()) displayHook()(s);
    if (renderScaleHook()) renderScaleHook()(s.renderScale);
}

void SettingsApplier::Change(const PlayerSettings& next) {
    // Both comparisons need the old settings, so they come before the assignment that overwrites
    // them.
    const bool displayChanged = !sameDisplay(settings(), next);
    const bool scaleChanged = settings().renderScale != next.renderScale;
    settings() = next;
    next.Save(Prefs::Store());
    applyAllButDisplay(next);
    if (displayChanged && displayHook()) displayHook()(next);
    if (scaleChanged && renderScaleHook()) renderScaleHook()(next.renderScale);
}

void SettingsApplier::SetDisplayHook(DisplayHook hook) { displayHook() = std::move(hook); }

void SettingsApplier::SetRenderScaleHook(RenderScaleHook hook) { renderScaleHook() = std::move(hook); }

// Returns true when it chose and stored a scale, even one equal to the current value; the hook is
// called only on a difference. A scale already stored wins and ends it at once.
bool SettingsApplier::ChooseRenderScale(std::string_view glRenderer) {
    if (PrefKeys::RenderScale.Has()) return false;
    PlayerSettings next = current();
    next.renderScale = PlayerSettings::AutomaticRenderScale(glRenderer);
    Debug::Log(Concat("settings: ", PrefKeys::RenderScale.name(), " set to ", next.renderScale, "% for the renderer \"",
                      glRenderer, "\""));
    const bool scaleChanged = settings().renderScale != next.renderScale;
    settings() = next;
    // Stored even when it is the default, so this is chosen once.
    PrefKeys::RenderScale.Set(next.renderScale);
    if (scaleChanged && renderScaleHook()) renderScaleHook()(next.renderScale);
    return true;
}

std::vector<std::pair<std::string, std::string>> SettingsApplier::RecordingMetadata(const PlayerSettings& settings) {
    // Through a scratch store, so the text of each value is the store's own (floats in
    // their shortest exact form).
    auto scratch = PrefsStore::InMemory();
    settings.Save(*scratch);
    std::vector<std::pair<std::string, std::string>> out;
    // The result follows the store's order, not the table's.
    for (const auto& [key, value] : scratch->Entries())
        for (const RecordedKey& r : kRecordedKeys)
            if (key == r.key) out.emplace_back(key, value);
    return out;
}

// Starts from base and overlays what lookup finds, so keys the recording lacks keep base's values.
// The result is returned, not applied.
PlayerSettings SettingsApplier::FromRecording(
    const PlayerSettings& base, const std::function<std::optional<std::string>(std::string_view)>& lookup) {
    auto scratch = PrefsStore::InMemory();
    base.Save(*scratch);
    for (const RecordedKey& r : kRecordedKeys) {
        std::optional<std::string> text = lookup(r.key);
        if (!text) continue;
        const char* first = text->data();
        const char* last = first + text->size();
        if (r.kind == RecordedKey::Number) {
            float v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            // Unreadable numbers go in as text, so the load names them and falls back.
            if (ec == std::errc() && end == last)
                scratch->SetFloat(r.key, v);
            else
                scratch->SetString(r.key, *text);
        } else if (r.kind == RecordedKey::Flag) {
            int v = 0;
            // The whole text has to be used up: "1.0" reads as 1 but stops at the dot, so it is
            // stored as text.
            auto [end, ec] = std::from_chars(first, last, v);
            if (ec == std::errc() && end == last)
                scratch->SetInt(r.key, v);
            else
                scratch->SetString(r.key, *text);
        } else {
            scratch->SetString(r.key, *text);
        }
    }
    return PlayerSettings::Load(*scratch, CheckBindings);
}

// Parses into a throwaway set, so a refused text never touches the keys in use.
bool SettingsApplier::CheckBindings(std::string_view text, std::string* reason) {
    InputBindings trial = InputBindings::Defaults();
    return trial.Parse(text, reason);
}

}  // namespace quarry
