#pragma once
// The front end's scenes: the boot scene at build index 0, which creates the one ad
// service (kept across scene loads) and goes on to the menu, and the menu scene at build
// index 1, where the hunt returns.
#include <string>

namespace quarry {

class Engine;

inline constexpr int kBootSceneIndex = 0;
inline constexpr int kMenuSceneIndex = 1;
inline constexpr const char* kBootSceneName = "Boot";

/// The ad networks' identifiers the game's ad service is created with.
struct AdIdentifiers {
    std::string velmoID = "quarry-game";
    std::string bannerID = "quarry-banner";
    std::string interstitialID = "quarry-interstitial";
    std::string rewardID = "quarry-rewarded";
};

/// Registers "Boot" at index 0 and the menu ("MainMenu") at index 1.
void RegisterFrontendScenes(Engine& engine);

/// Loads the boot scene for its services only (the ad service, the stored music setting),
/// without going on to the menu: a hunt started directly then loads over it and finds
/// everything a hunt reached from the menu finds. False when the boot scene is missing.
bool StartBootServices(Engine& engine);

}  // namespace quarry
