#include "platform/prefs/PlayerSettings.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace quarry {
namespace {

// The store answers a read of the wrong type with the caller's default, so reading with
// two different defaults tells a stored value from an absent or foreign-typed one.
std::optional<int> storedInt(const PrefsStore& store, std::string_view key) {
    int a = store.GetInt(key, 0);
    if (a != store.GetInt(key, 1)) return std::nullopt;
    return a;
}

std::optional<float> storedFloat(const PrefsStore& store, std::string_view key) {
    float a = store.GetFloat(key, 0.0f);
    float b = store.GetFloat(key, 1.0f);
    // A stored NaN reads as NaN either way; it is a value, just not a usable one.
    if (a == b || (std::isnan(a) && std::isnan(b))) return a;
    // A whole number written by hand (or another tool) is as good as a float.
    if (std::optional<int> i = storedInt(store, key)) return static_cast<float>(*i);
    return std::nullopt;
}

std::optional<std::string> storedString(const PrefsStore& store, std::string_view key) {
    std::string a = store.GetString(key, "a");
    if (a != store.GetString(key, "b")) return std::nullopt;
    return a;
}

/// The stored value as the log shows it: on one line, and cut short when long.
std::string shown(const PrefsStore& store, std::string_view key) {
    constexpr std::size_t kMaxShown = 60;
    for (const auto& [k, v] : store.Entries()) {
        if (k != key) continue;
        std::string text;
        for (char c : v.substr(0, kMaxShown)) text += c == '\n' ? std::string("\\n") : std::string(1, c);
        return "\"" + text + (v.size() > kMaxShown ? "\"..." : "\"");
    }
    return "nothing";
}

void reportBad(const PrefsStore& store, std::string_view key, const std::string& why, const std::string& fallback) {
    Debug::LogWarning(Concat("settings: ", key, " holds ", shown(store, key), " (", why, "); using the default ",
                             fallback));
}

void loadFloat(const PrefsStore& store, const char* key, SettingRange range, float& value) {
    if (!store.HasKey(key)) return;
    std::optional<float> v = storedFloat(store, key);
    if (!v) return reportBad(store, key, "not a number", Concat(value));
    if (!std::isfinite(*v)) return reportBad(store, key, "not finite", Concat(value));
    if (*v < range.min || *v > range.max)
        return reportBad(store, key, Concat("outside ", range.min, " to ", range.max), Concat(value));
    value = *v;
}

void loadBool(const PrefsStore& store, const char* key, bool& value) {
    if (!store.HasKey(key)) return;
    std::optional<int> v = storedInt(store, key);
    if (!v) return reportBad(store, key, "not a whole number 0 or 1", value ? "1" : "0");
    if (*v != 0 && *v != 1) return reportBad(store, key, "not 0 or 1", value ? "1" : "0");
    value = *v == 1;
}

bool saveFloat(PrefsStore& store, const char* key, float value) {
    // Read as a float only, so a whole number stored by hand is written back as a float.
    if (store.GetFloat(key, std::nanf("")) == value) return true;
    return store.SetFloat(key, value);
}

bool saveBool(PrefsStore& store, const char* key, bool value) {
    std::optional<int> now = storedInt(store, key);
    if (now && *now == (value ? 1 : 0)) return true;
    return store.SetInt(key, value ? 1 : 0);
}

bool saveString(PrefsStore& store, const char* key, const std::string& value) {
    std::optional<std::string> now = storedString(store, key);
    if (now && *now == value) return true;
    return store.SetString(key, value);
}

}  // namespace

PlayerSettings PlayerSettings::Load(const PrefsStore& store, const BindingsCheck& checkBindings) {
    PlayerSettings s;
    loadFloat(store, kMouseSensitivityKey, kSensitivityRange, s.mouseSensitivity);
    loadFloat(store, kGamepadSensitivityKey, kSensitivityRange, s.gamepadSensitivity);
    loadFloat(store, kZoomSensitivityKey, kZoomSensitivityRange, s.zoomSensitivity);
    loadBool(store, kInvertYKey, s.invertY);
    loadBool(store, kHoldToAimKey, s.holdToAim);
    loadBool(store, kFullscreenKey, s.fullscreen);
    loadBool(store, kVSyncKey, s.vsync);
    loadBool(store, kShowFrameRateKey, s.showFrameRate);
    loadFloat(store, kMasterVolumeKey, kVolumeRange, s.masterVolume);
    loadFloat(store, kMusicVolumeKey, kVolumeRange, s.musicVolume);
    loadFloat(store, kEffectsVolumeKey, kVolumeRange, s.effectsVolume);

    if (store.HasKey(kResolutionKey)) {
        std::optional<std::string> text = storedString(store, kResolutionKey);
        int w = 0, h = 0;
        if (text && ParseResolution(*text, &w, &h)) {
            s.width = w;
            s.height = h;
        } else {
            reportBad(store, kResolutionKey,
                      Concat("not WIDTHxHEIGHT within ", kMinWidth, "x", kMinHeight, " to ", kMaxWidth, "x", kMaxHeight),
                      s.resolutionText());
        }
    }

    if (store.HasKey(kKeyBindingsKey)) {
        std::optional<std::string> text = storedString(store, kKeyBindingsKey);
        std::string reason = "not text";
        if (text && (!checkBindings || checkBindings(*text, &reason)))
            s.keyBindings = *text;
        else
            reportBad(store, kKeyBindingsKey, reason, "bindings");
    }
    return s;
}

bool PlayerSettings::Save(PrefsStore& store) const {
    bool ok = true;
    ok &= saveFloat(store, kMouseSensitivityKey, mouseSensitivity);
    ok &= saveFloat(store, kGamepadSensitivityKey, gamepadSensitivity);
    ok &= saveFloat(store, kZoomSensitivityKey, zoomSensitivity);
    ok &= saveBool(store, kInvertYKey, invertY);
    ok &= saveBool(store, kHoldToAimKey, holdToAim);
    ok &= saveString(store, kKeyBindingsKey, keyBindings);
    ok &= saveBool(store, kFullscreenKey, fullscreen);
    ok &= saveString(store, kResolutionKey, resolutionText());
    ok &= saveBool(store, kVSyncKey, vsync);
    ok &= saveFloat(store, kMasterVolumeKey, masterVolume);
    ok &= saveFloat(store, kMusicVolumeKey, musicVolume);
    ok &= saveFloat(store, kEffectsVolumeKey, effectsVolume);
    ok &= saveBool(store, kShowFrameRateKey, showFrameRate);
    return ok;
}

std::string PlayerSettings::resolutionText() const { return Concat(width, "x", height); }

bool PlayerSettings::ParseResolution(std::string_view text, int* width, int* height) {
    auto number = [](std::string_view digits, int* out) {
        if (digits.empty() || digits.size() > 5) return false;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *out);
        return ec == std::errc() && end == digits.data() + digits.size();
    };
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!number(text.substr(0, x), &w) || !number(text.substr(x + 1), &h)) return false;
    if (w < kMinWidth || w > kMaxWidth || h < kMinHeight || h > kMaxHeight) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace quarry
