#pragma once
// The boot scene, the first of the build: it creates the one ad service (kept across
// scene loads) and goes on to the menu.
#include <string>

namespace quarry {

/// The ad networks' identifiers the game's ad service is created with.
struct AdIdentifiers {
    std::string velmoID = "quarry-game";
    std::string bannerID = "quarry-banner";
    std::string interstitialID = "quarry-interstitial";
    std::string rewardID = "quarry-rewarded";
};

/// Creates the boot scene's objects (what the registered scene runs).
void BuildBootScene();

}  // namespace quarry
