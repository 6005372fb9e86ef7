#pragma once
// What the simulated ad networks do, and whether the device is online, from settings in
// the preference store beside the player's own ("settings." keys). Absent keys keep the
// networks' defaults; a value of the wrong type or out of range is logged once and ignored.
#include "platform/kits/AdNetworkSettings.h"
#include "platform/kits/Connectivity.h"

namespace quarry {

class PrefsStore;

struct AdNetworkPrefs {
    /// "auto" (the default: as the device reports it), "online" or "offline".
    static constexpr const char* kInternetKey = "settings.internet";
    /// Chance (0 to 1) that a load finds an ad, for both networks.
    static constexpr const char* kFillRateKey = "settings.ads.fill_rate";
    /// Real seconds a load takes (0 to 600).
    static constexpr const char* kLoadLatencyKey = "settings.ads.load_latency";
    /// Minutes between two interstitials of one network (0: no cap, at most a day).
    static constexpr const char* kInterstitialCapKey = "settings.ads.interstitial_cap_minutes";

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
