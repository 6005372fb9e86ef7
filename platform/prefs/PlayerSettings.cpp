/*
 * Moves a player's settings between the preference store and a PlayerSettings value. Load starts
 * from a value full of defaults and lets one helper per type overwrite a field only after the
 * stored entry passes its checks, so a refused entry leaves the default standing. Save goes the
 * other way and writes only entries that differ in value or type. Both rely on the small typed
 * reads at the top, which tell a real stored value from a default handed back by the store.
 */
#include "platform/prefs/PlayerSettings.h"

#include <algorithm>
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
    // A stored 7 reads as 7 both times and a stored 0 as 0 both times; an absent key reads as 0,
    // then 1, and gives no value.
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
    // The limit counts characters of the stored text before line breaks are escaped, so the logged
    // text can come out somewhat longer.
    constexpr std::size_t kMaxShown = 60;
    // Searches the raw entries because the value being reported may be of a type the typed reads
    // refuse.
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

// On entry `value` holds the default, so returning without touching it is the fallback, and
// printing it names the default in the log.
void loadFloat(const PrefsStore& store, const PrefKey<float>& setting, SettingRange range, float& value) {
    const std::string_view key = setting.name();
    // An absent key is normal, as on a first start, and is passed over without a log line.
    if (!store.HasKey(key)) return;
    std::optional<float> v = storedFloat(store, key);
    if (!v) return reportBad(store, key, "not a number", Concat(value));
    // Must come before the range test: NaN compares false with both bounds and would pass as being
    // in range.
    if (!std::isfinite(*v)) return reportBad(store, key, "not finite", Concat(value));
    if (*v < range.min || *v > range.max)
        return reportBad(store, key, Concat("outside ", range.min, " to ", range.max), Concat(value));
    value = *v;
}

void loadBool(const PrefsStore& store, const PrefKey<bool>& setting, bool& value) {
    const std::string_view key = setting.name();
    if (!store.HasKey(key)) return;
    // A bool is kept in the store as the whole number 0 or 1, which is also how saveBool compares
    // it.
    std::optional<int> v = storedInt(store, key);
    if (!v) return reportBad(store, key, "not a whole number 0 or 1", value ? "1" : "0");
    if (*v != 0 && *v != 1) return reportBad(store, key, "not 0 or 1", value ? "1" : "0");
    value = *v == 1;
}

/// A whole number within `min` to `max`. A number outside is brought to the nearer end (the
/// player asked for less or more than there is); one of another type is refused.
void loadClampedInt(const PrefsStore& store, const PrefKey<int>& setting, int min, int max, int& value) {
    const std::string_view key = setting.name();
    if (!store.HasKey(key)) return;
    std::optional<int> v = storedInt(store, key);
    if (!v) return reportBad(store, key, "not a whole number", Concat(value));
    if (*v < min || *v > max) {
        // A range of 50 to 100 turns a stored 30 into 50 and 250 into 100, where loadFloat would
        // go back to the default.
        const int clamped = std::clamp(*v, min, max);
        Debug::LogWarning(Concat("settings: ", key, " holds ", shown(store, key), " (outside ", min, " to ", max,
                                 "); using ", clamped));
        value = clamped;
        return;
    }
    value = *v;
}

bool saveInt(PrefsStore& store, const PrefKey<int>& setting, int value) {
    std::optional<int> now = storedInt(store, setting.name());
    // An absent or wrongly typed entry gives no value here, so it falls through and is written in
    // the proper type. A match counts as success without touching the store.
    if (now && *now == value) return true;
    return setting.Set(store, value);
}

// The NaN default equals nothing, itself included, so an absent or wrongly typed entry can never
// pass for a match and is written.
bool saveFloat(PrefsStore& store, const PrefKey<float>& setting, float value) {
    // Read as a float only, so a whole number stored by hand is written back as a float.
    if (store.GetFloat(setting.name(), std::nanf("")) == value) return true;
    return setting.Set(store, value);
}

bool saveBool(PrefsStore& store, const PrefKey<bool>& setting, bool value) {
    std::optional<int> now = storedInt(store, setting.name());
    if (now && *now == (value ? 1 : 0)) return true;
    return setting.Set(store, value);
}

bool saveString(PrefsStore& store, const PrefKey<std::string>& setting, const std::string& value) {
    std::optional<std::string> now = storedString(store, setting.name());
    if (now && *now == value) return true;
    return setting.Set(store, value);
}

}  // namespace

PlayerSettings PlayerSettings::Load(const PrefsStore& store, const BindingsCheck& checkBindings) {
    // Each field now has its default, which the load helpers below rely on.
    PlayerSettings s;
    loadFloat(store, PrefKeys::MouseSensitivity, kSensitivityRange, s.mouseSensitivity);
    loadFloat(store, PrefKeys::GamepadSensitivity, kSensitivityRange, s.gamepadSensitivity);
    loadFloat(store, PrefKeys::ZoomSensitivity, kZoomSensitivityRange, s.zoomSensitivity);
    loadBool(store, PrefKeys::InvertY, s.invertY);
    loadBool(store, PrefKeys::HoldToAim, s.holdToAim);
    loadBool(store, PrefKeys::Fullscreen, s.fullscreen);
    loadBool(store, PrefKeys::VSync, s.vsync);
    loadBool(store, PrefKeys::ShowFrameRate, s.showFrameRate);
    loadClampedInt(store, PrefKeys::RenderScale, kMinRenderScale, kMaxRenderScale, s.renderScale);
    loadFloat(store, PrefKeys::MasterVolume, kVolumeRange, s.masterVolume);
    loadFloat(store, PrefKeys::MusicVolume, kVolumeRange, s.musicVolume);
    loadFloat(store, PrefKeys::EffectsVolume, kVolumeRange, s.effectsVolume);

    if (store.HasKey(PrefKeys::Resolution.name())) {
        std::optional<std::string> text = storedString(store, PrefKeys::Resolution.name());
        // Parsed into locals so that width and height are replaced together or not at all.
        int w = 0, h = 0;
        if (text && ParseResolution(*text, &w, &h)) {
            s.width = w;
            s.height = h;
        } else {
            reportBad(store, PrefKeys::Resolution.name(),
                      Concat("not WIDTHxHEIGHT within ", kMinWidth, "x", kMinHeight, " to ", kMaxWidth, "x", kMaxHeight),
                      s.resolutionText());
        }
    }

    if (store.HasKey(PrefKeys::KeyBindings.name())) {
        std::optional<std::string> text = storedString(store, PrefKeys::KeyBindings.name());
        // This reason stands when the entry is not a string; otherwise the checker is handed the
        // variable to fill with its own.
        std::string reason = "not text";
        // The order matters: the text must exist before it is read, and an empty std::function
        // throws when called. Without a checker, every stored text is accepted.
        if (text && (!checkBindings || checkBindings(*text, &reason)))
            s.keyBindings = *text;
        else
            reportBad(store, PrefKeys::KeyBindings.name(), reason, "bindings");
    }
    return s;
}

bool PlayerSettings::Save(PrefsStore& store) const {
    // `&=` does not short-circuit as && would, so one failed write does not keep the later
    // settings from being saved, and the result still ends up false.
    bool ok = true;
    ok &= saveFloat(store, PrefKeys::MouseSensitivity, mouseSensitivity);
    ok &= saveFloat(store, PrefKeys::GamepadSensitivity, gamepadSensitivity);
    ok &= saveFloat(store, PrefKeys::ZoomSensitivity, zoomSensitivity);
    ok &= saveBool(store, PrefKeys::InvertY, invertY);
    ok &= saveBool(store, PrefKeys::HoldToAim, holdToAim);
    ok &= saveString(store, PrefKeys::KeyBindings, keyBindings);
    ok &= saveBool(store, PrefKeys::Fullscreen, fullscreen);
    // Width and height share one text entry, in the form ParseResolution reads back.
    ok &= saveString(store, PrefKeys::Resolution, resolutionText());
    ok &= saveBool(store, PrefKeys::VSync, vsync);
    ok &= saveFloat(store, PrefKeys::MasterVolume, masterVolume);
    ok &= saveFloat(store, PrefKeys::MusicVolume, musicVolume);
    ok &= saveFloat(store, PrefKeys::EffectsVolume, effectsVolume);
    ok &= saveBool(store, PrefKeys::ShowFrameRate, showFrameRate);
    ok &= saveInt(store, PrefKeys::RenderScale, renderScale);
    return ok;
}

bool PlayerSettings::IsSoftwareRenderer(std::string_view glRenderer) {
    // Mesa's rasterisers name themselves; other drivers' fallbacks say "Software".
    for (std::string_view word : {"llvmpipe", "softpipe", "software"}) {
        // Folds only ASCII capitals, so the result does not depend on the locale. The search words
        // are already in lower case, so only the driver's side needs it: "Software Rasterizer"
        // matches "software".
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        auto hit = std::search(glRenderer.begin(), glRenderer.end(), word.begin(), word.end(),
                               [&](char a, char b) { return lower(a) == b; });
        if (hit != glRenderer.end()) return true;
    }
    return false;
}

int PlayerSettings::AutomaticRenderScale(std::string_view glRenderer) {
    return IsSoftwareRenderer(glRenderer) ? kSoftwareRenderScale : kMaxRenderScale;
}

// ParseResolution accepts this form as long as both numbers are within the allowed sizes.
std::string PlayerSettings::resolutionText() const { return Concat(width, "x", height); }

bool PlayerSettings::ParseResolution(std::string_view text, int* width, int* height) {
    auto number = [](std::string_view digits, int* out) {
        // Five digits are enough for every allowed size and always fit an int.
        if (digits.empty() || digits.size() > 5) return false;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *out);
        // The whole part must be used up, so "1280x720p" and "1280 x720" fail. from_chars takes a
        // minus sign, but a negative size then falls below the minimum.
        return ec == std::errc() && end == digits.data() + digits.size();
    };
    // Splits at the first lower-case x. A second one, as in "1280x720x2", ends up in the height
    // part and makes it fail.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!number(text.substr(0, x), &w) || !number(text.substr(x + 1), &h)) return false;
    // The limits themselves are allowed: 640x360 passes and 639x360 does not. The caller's
    // variables are written only after this test, so a failed parse leaves them unchanged.
    if (w < kMinWidth || w > kMaxWidth || h < kMinHeight || h > kMaxHeight) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace quarry
