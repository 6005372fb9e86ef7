#pragma once
// The decisions a simulated ad network makes: whether a load finds an ad, and why not.
// Each network has its own random source, seeded from its settings, so its fill
// decisions never draw from (or disturb) the game's shared random sequence.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Random.h"
#include "platform/ads/AdNetworkSettings.h"

namespace quarry {

class AdNetworkSimulator {
public:
    /// `network` names the network in log lines and on the ad overlay.
    explicit AdNetworkSimulator(std::string network);

    /// Takes new settings (brought into range, see Sanitized) and restarts the random source.
    void Configure(const AdNetworkSettings& settings);
    const AdNetworkSettings& settings() const { return settings_; }
    const std::string& network() const { return network_; }

    /// Decides a load for identifier `id` now: nothing when an ad was found, else the
    /// failure message. `alwaysFill` skips the fill roll (test ads), not the other checks.
    std::optional<std::string> LoadFailure(std::string_view id, bool alwaysFill = false);

    /// Whether the simulated viewer skips a full-screen ad of this network.
    bool viewerSkips() const { return settings_.skippable && settings_.viewer == ViewerChoice::Skip; }

private:
    std::string network_;
    AdNetworkSettings settings_;
    RandomSource random_;
};

}  // namespace quarry
