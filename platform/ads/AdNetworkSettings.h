#pragma once
// How a simulated ad network behaves: how often it has an ad, how long a load takes,
// what a failed load says, how long an ad stays on screen and what the simulated viewer
// does with it. Identifiers (ad units, game ids) are not here: callers pass them in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

/// What the simulated viewer does with a full-screen ad that can be skipped.
enum class ViewerChoice {
    WatchToEnd,  ///< stays until the ad ends (a rewarded video pays)
    Skip,        ///< skips it halfway through (a rewarded video pays nothing)
};

struct AdNetworkSettings {
    /// Chance (0 to 1) that a load finds an ad.
    float fillRate = 1.0f;
    /// Real seconds from a load request to its loaded or failed event (0 to kMaxSeconds).
    float loadLatencySeconds = 0.5f;
    /// Message of a load that found no ad.
    std::string failureMessage = "No fill";
    /// What the viewer does with a skippable ad, rewarded videos included.
    ViewerChoice viewer = ViewerChoice::WatchToEnd;
    /// Real seconds a full-screen ad covers the screen when watched to the end (0 to kMaxSeconds).
    float showDurationSeconds = 5.0f;
    /// Whether full-screen ads of this network offer a skip button.
    bool skippable = true;
    /// Seed of the network's own random source (its fill decisions), apart from the game's.
    std::uint64_t seed = 1;
    /// The identifiers the network knows (ad units, or game ids); empty: every non-empty one.
    std::vector<std::string> knownIdentifiers;
    /// What a watched rewarded video reports as its reward.
    std::string rewardType = "coins";
    double rewardAmount = 1.0;
    /// How many times a watched rewarded video reports its reward (0 to kMaxRewardEvents);
    /// real networks have been seen to report it twice.
    int rewardEventsPerView = 1;

    static constexpr float kMaxSeconds = 600.0f;
    static constexpr int kMaxRewardEvents = 10;

    /// True when `id` names something this network serves.
    bool knows(std::string_view id) const;
};

/// The settings with every value brought into its range. Each value out of range is
/// logged once, naming `network` and the field, and replaced by the nearest valid one
/// (or the default for a value that is not a number).
AdNetworkSettings Sanitized(const AdNetworkSettings& settings, std::string_view network);

}  // namespace quarry
