#pragma once
// What the simulated ad networks do, and whether the device is online, from settings in
// the preference store beside the player's own ("settings." keys). Absent keys keep the
// networks' defaults; a value of the wrong type or out of range is logged once and ignored.
#include <string_view>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/services/Connectivity.h"

namespace quarry {

class PrefsStore;

struct AdNetworkPrefs {
    /// "auto" (the default: as the device reports it), "online" or "offline".
    static constexpr std::string_view kInternetKey = PrefKeys::Internet.name();
    /// Chance (0 to 1) that a load finds an ad, for both networks.
    static constexpr std::string_view kFillRateKey = PrefKeys::AdFillRate.name();
    /// Real seconds a load takes (0 to 600).
    static constexpr std::string_view kLoadLatencyKey = PrefKeys::AdLoadLatency.name();
    /// Minutes between two interstitials of one network (0: no cap, at most a day).
    static constexpr std::string_view kInterstitialCapKey = PrefKeys::AdInterstitialCapMinutes.name();

    /// `defaults` with the stored values applied.
    static AdNetworkSettings Read(const PrefsStore& store, AdNetworkSettings defaults);
    /// The reachability the store asks for; with "auto" (or nothing stored) `device`.
    static NetworkReachability Reachability(const PrefsStore& store, NetworkReachability device);
    /// Configures both networks of the running engine and the process's reachability.
    /// `askDevice`: "auto" reads the device; otherwise (headless runs, which must repeat
    /// exactly on any machine) "auto" counts as online.
    static void Apply(const PrefsStore& store, bool askDevice);
};

}  // namespace quarry
