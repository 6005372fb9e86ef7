/*
 * Decides which identifiers a network serves and repairs numbers that are out of range. The repair
 * works on a copy, field by field, and takes its fallbacks from a default-constructed settings
 * object.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace quarry {

bool AdNetworkSettings::knows(std::string_view id) const {
    // Refused before the list is looked at, so an empty identifier fails even when every other one
    // is accepted.
    if (id.empty()) return false;
    if (knownIdentifiers.empty()) return true;
    return std::find(knownIdentifiers.begin(), knownIdentifiers.end(), id) != knownIdentifiers.end();
}

namespace {

void ClampField(float& value, float lo, float hi, float fallback, std::string_view network, const char* field) {
    // Infinity takes the fallback, not the nearest bound: a load latency of 900 becomes 600, but
    // an infinite one becomes the default 0.5. NaN must not reach std::clamp, which would not
    // bring it into range.
    float fixed = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
    if (!(fixed == value)) {  // also true for NaN
        Debug::LogWarning(Concat(network, ": ", field, " ", value, " is outside ", lo, " to ", hi, "; using ", fixed));
        value = fixed;
    }
}

}  // namespace

AdNetworkSettings Sanitized(const AdNetworkSettings& settings, std::string_view network) {
    AdNetworkSettings s = settings;
    const AdNetworkSettings defaults;
    ClampField(s.fillRate, 0.0f, 1.0f, defaults.fillRate, network, "fill rate");
    ClampField(s.loadLatencySeconds, 0.0f, AdNetworkSettings::kMaxSeconds, defaults.loadLatencySeconds, network,
               "load latency");
    ClampField(s.showDurationSeconds, 0.0f, AdNetworkSettings::kMaxSeconds, defaults.showDurationSeconds, network,
               "show duration");
    int events = std::clamp(s.rewardEventsPerView, 0, AdNetworkSettings::kMaxRewardEvents);
    if (events != s.rewardEventsPerView) {
        Debug::LogWarning(Concat(network, ": reward events per view ", s.rewardEventsPerView, " is outside 0 to ",
                                 AdNetworkSettings::kMaxRewardEvents, "; using ", events));
        s.rewardEventsPerView = events;
    }
    // The amount has no range, so zero and negative values pass unchanged.
    if (!std::isfinite(s.rewardAmount)) {
        Debug::LogWarning(Concat(network, ": reward amount is not a number; using ", defaults.rewardAmount));
        s.rewardAmount = defaults.rewardAmount;
    }
    return s;
}

}  // namespace quarry
