/*
 * Reads ad settings from the preference store and hands them to the running engine's two ad SDKs,
 * along with the reachability the store asks for. Numbers pass through one range-checked reader
 * that yields nothing for an absent or bad value, so a field changes only when its key holds a
 * usable one. Applying starts from the settings each SDK already has, not from fresh defaults.
 */
#include "platform/ads/AdNetworkPrefs.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/ads/MobileAdsSdk.h"
#include "platform/ads/VideoAdsSdk.h"
#include "platform/prefs/PrefsStore.h"

namespace quarry {
namespace {

constexpr float kSecondsPerMinute = 60.0f;

/// The stored number under `key` within [lo, hi], or nothing (absent, or logged as bad).
std::optional<float> storedNumber(const PrefsStore& store, std::string_view key, float lo, float hi) {
    if (!store.HasKey(key)) return std::nullopt;
    // A read of the wrong type gives the caller's default: two defaults tell them apart.
    float v = store.GetFloat(key, 0.0f);
    // The two results differ only when no float is stored, and the same test is then made for an
    // integer. A stored integer 3 gives 0 and 1 here, then 3 twice below, and becomes 3.0; text
    // fails both tests.
    if (v != store.GetFloat(key, 1.0f)) {
        int i = store.GetInt(key, 0);
        if (i != store.GetInt(key, 1)) {
            Debug::LogWarning(Concat("settings: ", key, " is not a number; ignored"));
            return std::nullopt;
        }
        v = static_cast<float>(i);
    }
    // Both bounds are accepted. NaN would slip past the two comparisons, which are false for it,
    // hence the finite test.
    if (!std::isfinite(v) || v < lo || v > hi) {
        Debug::LogWarning(Concat("settings: ", key, " is outside ", lo, " to ", hi, "; ignored"));
        return std::nullopt;
    }
    return v;
}

}  // namespace

AdNetworkSettings AdNetworkPrefs::Read(const PrefsStore& store, AdNetworkSettings s) {
    if (auto v = storedNumber(store, kFillRateKey, 0.0f, 1.0f)) s.fillRate = *v;
    if (auto v = storedNumber(store, kLoadLatencyKey, 0.0f, AdNetworkSettings::kMaxSeconds)) s.loadLatencySeconds = *v;
    if (auto v = storedNumber(store, kInterstitialCapKey, 0.0f, AdNetworkSettings::kMaxCapSeconds / kSecondsPerMinute))
        s.interstitialCapSeconds = *v * kSecondsPerMinute;
    return s;
}

NetworkReachability AdNetworkPrefs::Reachability(const PrefsStore& store, NetworkReachability device) {
    if (!store.HasKey(kInternetKey)) return device;
    const std::string mode = store.GetString(kInternetKey, "auto");
    if (mode == "online") return NetworkReachability::ReachableViaLocalArea;
    if (mode == "offline") return NetworkReachability::NotReachable;
    // Matching is exact, so "Online" is warned about here and then treated like "auto".
    if (mode != "auto") Debug::LogWarning(Concat("settings: ", kInternetKey, " is not auto, online or offline; using auto"));
    return device;
}

void AdNetworkPrefs::Apply(const PrefsStore& store, bool askDevice) {
    NetworkReachability device = askDevice ? Connectivity::DeviceReachability() : NetworkReachability::ReachableViaLocalArea;
    Connectivity::SetInternetReachability(Reachability(store, device));
    MobileAdsSdk& mobile = MobileAdsSdk::Get();
    mobile.Configure(Read(store, mobile.settings()));
    VideoAdsSdk& video = VideoAdsSdk::Get();
    video.Configure(Read(store, video.settings()));
}

}  // namespace quarry
