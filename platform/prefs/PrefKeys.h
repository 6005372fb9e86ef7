#pragma once
// Every key the game keeps in the preference store: its spelling, the type of its value and
// what it reads as while absent. Game code reads and writes the store only through these.
//
// The spellings are what players' stored files hold: never change one. A few readers take
// the same key with another absent value on purpose (the hunt reads "Sniper" bare, the
// workshop shows rifle 1); those readings are declared here beside the key, by name.
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace quarry {

/// One key with its value type: int, float, bool (stored as the int 0 or 1) or std::string.
template <typename T>
class PrefKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string>);

public:
    /// What a value is given and compared as: text as a view, the rest as itself.
    using Value = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

    constexpr PrefKey(std::string_view name, Value absent) : name_(name), absent_(absent) {}

    constexpr std::string_view name() const { return name_; }
    /// What the key reads as while it is absent (or holds a value of another type).
    constexpr Value absent() const { return absent_; }
    /// The same key read with another absent value.
    constexpr PrefKey AbsentAs(Value absent) const { return PrefKey(name_, absent); }

    /// The value in the game's store, or in `store`. A flag holding anything but 0 or 1
    /// reads as absent.
    T Get() const { return Get(Prefs::Store()); }
    T Get(const PrefsStore& store) const {
        if constexpr (std::is_same_v<T, int>) {
            return store.GetInt(name_, absent_);
        } else if constexpr (std::is_same_v<T, float>) {
            return store.GetFloat(name_, absent_);
        } else if constexpr (std::is_same_v<T, bool>) {
            const int stored = store.GetInt(name_, absent_ ? 1 : 0);
            return stored == 0 || stored == 1 ? stored == 1 : absent_;
        } else {
            return store.GetString(name_, std::string(absent_));
        }
    }

    /// Writes through at once; false when the write did not reach the file (logged).
    bool Set(Value value) const { return Set(Prefs::Store(), value); }
    bool Set(PrefsStore& store, Value value) const {
        if constexpr (std::is_same_v<T, int>) {
            return store.SetInt(name_, value);
        } else if constexpr (std::is_same_v<T, float>) {
            return store.SetFloat(name_, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            return store.SetInt(name_, value ? 1 : 0);
        } else {
            return store.SetString(name_, value);
        }
    }

    bool Has() const { return Prefs::Store().HasKey(name_); }
    bool Has(const PrefsStore& store) const { return store.HasKey(name_); }

private:
    std::string_view name_;
    Value absent_;
};

/// Keys of one kind, one per rifle from `firstRifle` on, in rifle order.
template <typename T>
class PrefKeyFamily {
public:
    constexpr PrefKeyFamily(int firstRifle, std::span<const PrefKey<T>> keys) : firstRifle_(firstRifle), keys_(keys) {}

    /// The key of `rifle`; null for a rifle the family has no key for.
    constexpr const PrefKey<T>* For(int rifle) const {
        const int i = rifle - firstRifle_;
        return i >= 0 && i < static_cast<int>(keys_.size()) ? &keys_[static_cast<std::size_t>(i)] : nullptr;
    }
    /// The key spelled `name`; null when none of the family is.
    constexpr const PrefKey<T>* Named(std::string_view name) const {
        for (const PrefKey<T>& key : keys_)
            if (key.name() == name) return &key;
        return nullptr;
    }

private:
    int firstRifle_;
    std::span<const PrefKey<T>> keys_;
};

namespace PrefKeys {

// ----- progress: the menu stores the choice of rifle and level, the hunt pays and unlocks

/// The rifle chosen in the store, 1 to 4. The hunt reads it bare: absent picks no rifle.
inline constexpr PrefKey<int> Sniper{"Sniper", 0};
/// "Sniper" as the upgrade workshop reads it (and the campaign bot, which shops there):
/// absent shows rifle 1.
inline constexpr PrefKey<int> SniperOr1 = Sniper.AbsentAs(1);

/// The level of the next hunt, 1 to 12; every reader that supplies a default says 1.
inline constexpr PrefKey<int> StartDeerlevel{"StartDeerlevel", 1};
/// "StartDeerlevel" read bare: the hunt HUD's two level-1 checks and the run's outcome line.
inline constexpr PrefKey<int> StartDeerlevelOr0 = StartDeerlevel.AbsentAs(0);

/// The highest level that may be chosen: one more than the highest cleared, at most 12.
inline constexpr PrefKey<int> DeerLevelCompleted{"DeerLevelCompleted", 0};
/// "DeerLevelCompleted" as the unlock rule of a cleared level reads it.
inline constexpr PrefKey<int> DeerLevelCompletedOr1 = DeerLevelCompleted.AbsentAs(1);

/// The coin balance spent in the store and the workshop.
inline constexpr PrefKey<int> Coins{"Coins", 0};
/// Every hit point ever scored, over all hunts (nothing shows it).
inline constexpr PrefKey<int> TotalScore{"TotalScore", 0};
/// Credit from rewarded videos (nothing reads it).
inline constexpr PrefKey<int> Cash{"Cash", 0};

/// The value a bought rifle's unlock key holds; anything else (absent included) is locked.
inline constexpr std::string_view kUnlocked = "Unlocked";
/// What a store entry reads its own absent unlock key as (the menu reads the empty string).
inline constexpr std::string_view kLocked = "locked";
inline constexpr PrefKey<std::string> kRifleUnlockKeys[] = {{"2", ""}, {"3", ""}, {"4", ""}};
/// Unlock state of rifles 2 to 4, keyed by the name of the rifle's store entry (rifle 1 is
/// always owned and has no key).
inline constexpr PrefKeyFamily<std::string> RifleUnlock{2, kRifleUnlockKeys};

// Upgrades bought per rifle: the family word for rifle 1, the word followed by the digit
// rifle - 1 for the others.
inline constexpr PrefKey<int> kScopeKeys[] = {{"Scope", 0}, {"Scope1", 0}, {"Scope2", 0}, {"Scope3", 0}};
/// Rifles 5 and 6 ("Muzzle4", "Muzzle5") are only ever read: the muzzle view knows them.
inline constexpr PrefKey<int> kMuzzleKeys[] = {{"Muzzle", 0},  {"Muzzle1", 0}, {"Muzzle2", 0},
                                               {"Muzzle3", 0}, {"Muzzle4", 0}, {"Muzzle5", 0}};
inline constexpr PrefKey<int> kBodyColorKeys[] = {
    {"bodycolor", 0}, {"bodycolor1", 0}, {"bodycolor2", 0}, {"bodycolor3", 0}};
inline constexpr PrefKeyFamily<int> Scope{1, kScopeKeys};
inline constexpr PrefKeyFamily<int> Muzzle{1, kMuzzleKeys};
inline constexpr PrefKeyFamily<int> BodyColor{1, kBodyColorKeys};

// ----- the menu's settings

/// "On" or "Off" (the menu stores "On" on its first start).
inline constexpr PrefKey<std::string> Music{"Music", ""};
/// "low", "mid" or "high": which quality marker the settings panel shows (anything else: mid).
inline constexpr PrefKey<std::string> QualityLevel{"qualitylevel", ""};
/// 1 turns interstitial ads off (nothing in the game writes it).
inline constexpr PrefKey<int> NoAds{"NoAds", 0};

// ----- the player's settings (the settings screen; loaded and checked by PlayerSettings)

inline constexpr PrefKey<float> MouseSensitivity{"settings.mouse_sensitivity", 1.0f};
inline constexpr PrefKey<float> GamepadSensitivity{"settings.gamepad_sensitivity", 1.0f};
inline constexpr PrefKey<float> ZoomSensitivity{"settings.zoom_sensitivity", 1.0f};
inline constexpr PrefKey<bool> InvertY{"settings.invert_y", false};
inline constexpr PrefKey<bool> HoldToAim{"settings.hold_to_aim", false};
/// The input layer's text form of the key bindings; empty means the default keys.
inline constexpr PrefKey<std::string> KeyBindings{"settings.key_bindings", ""};
inline constexpr PrefKey<bool> Fullscreen{"settings.fullscreen", false};
/// "WIDTHxHEIGHT".
inline constexpr PrefKey<std::string> Resolution{"settings.resolution", "1280x720"};
inline constexpr PrefKey<bool> VSync{"settings.vsync", true};
inline constexpr PrefKey<float> MasterVolume{"settings.master_volume", 1.0f};
inline constexpr PrefKey<float> MusicVolume{"settings.music_volume", 1.0f};
inline constexpr PrefKey<float> EffectsVolume{"settings.effects_volume", 1.0f};
inline constexpr PrefKey<bool> ShowFrameRate{"settings.show_fps", false};
/// Percent of the window's size the 3D world is drawn at, 50 to 100 (the HUD and text are
/// always drawn at the window's own). Chosen on the first windowed start from the renderer.
inline constexpr PrefKey<int> RenderScale{"settings.render_scale", 100};

// ----- the simulated ad networks and the device's reachability (read by AdNetworkPrefs;
// while absent the networks keep their own defaults and "auto" asks the device)

/// "auto", "online" or "offline".
inline constexpr PrefKey<std::string> Internet{"settings.internet", "auto"};
/// Chance (0 to 1) that a load finds an ad.
inline constexpr PrefKey<float> AdFillRate{"settings.ads.fill_rate", 1.0f};
/// Real seconds a load takes.
inline constexpr PrefKey<float> AdLoadLatency{"settings.ads.load_latency", 0.0f};
/// Minutes between two interstitials of one network.
inline constexpr PrefKey<float> AdInterstitialCapMinutes{"settings.ads.interstitial_cap_minutes", 3.0f};

}  // namespace PrefKeys
}  // namespace quarry
