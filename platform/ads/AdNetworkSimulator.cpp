/*
 * Decides whether a simulated load finds an ad, first by fixed checks and then by a seeded random
 * draw.
 */
#include "platform/ads/AdNetworkSimulator.h"

#include <utility>

#include "platform/services/Connectivity.h"

namespace quarry {

AdNetworkSimulator::AdNetworkSimulator(std::string network)
    : network_(std::move(network)), random_(settings_.seed) {}

void AdNetworkSimulator::Configure(const AdNetworkSettings& settings) {
    settings_ = Sanitized(settings, network_);
    // Reseeding replays the same fill decisions for the same seed and the same series of loads.
    random_.InitState(settings_.seed);
}

std::optional<std::string> AdNetworkSimulator::LoadFailure(std::string_view id, bool alwaysFill) {
    // The checks that return early use no random number, so a refused or always-filled load leaves
    // later fill decisions unchanged.
    if (!Connectivity::online()) return "Network error: the internet is not reachable";
    if (id.empty()) return "Invalid request: no identifier was given";
    if (!settings_.knows(id)) return "Invalid request: unknown identifier \"" + std::string(id) + "\"";
    if (alwaysFill) return std::nullopt;
    // A draw in [0, 1), so a fill rate of 1 always fills and 0 never does.
    double draw = static_cast<double>(random_.NextUInt()) / 4294967296.0;
    if (draw < settings_.fillRate) return std::nullopt;
    return settings_.failureMessage;
}

}  // namespace quarry
