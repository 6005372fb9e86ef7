#pragma once
// The menu scene (build index 1): main menu, weapon store with the four rifles, upgrade
// workshop, level selection, settings, bonus and more-games panels, loading screen.
//
// Controls a player (or a bot) clicks, by object name:
//   main menu      "PlayButton", "SettingsButton", "MoreGamesButton", "RateUsButton",
//                  "MilitaryGamesButton", "QuitButton"
//   weapon panel   "WeaponBack", "WeaponSettingsButton", "BonusButton", "StoreButton";
//                  per rifle card n: "Next<n>" (n 1-3), "Prev<n>" (n 2-4), "Select<n>",
//                  "Buy<n>" (n 2-4), "Upgrade<n>"
//   workshop       "ScopeTab", "MuzzleTab", "BodyTab", "InfraredTab", "BuyScope",
//                  "BuyMuzzle", "BuyBody", "UpgradeBack"
//   level panel    "Level1" ... "Level12", "GoHunt", "LevelBack"
//   settings       "MusicOnButton", "MusicOffButton", "QualityLow", "QualityMid",
//                  "QualityHigh", "MoreSettingsButton" (the settings screen, see
//                  content/settings/SettingsScreen.h), "CloseSettingsButton" (and "WeaponMusicOn",
//                  "WeaponMusicOff", "WeaponQualityLow/Mid/High", "CloseWeaponSettings")
//   bonus, store   "WatchVideoButton", "CloseBonusButton", "StoreBack"
//   more games     "MoreYes", "MoreNo"
#include <array>
#include <string>

namespace quarry {

/// The designer values of the menu scene.
struct MenuContent {
    /// Prices of rifles 2, 3 and 4 in coins (the buy buttons' labels).
    std::array<int, 3> riflePrices{1000, 2500, 5000};
    /// The publisher's developer page, opened by the more-games panel.
    std::string developerPageAddress = "https://example.org/quarry/developer";
    /// Rating and military-games pages: none, so those buttons open nothing.
    std::string rateUsAddress;
    std::string militaryGamesAddress;
    /// Loading bar speed (bar units per second): 0.95 / 0.5 = 1.9 s of loading screen.
    float loadTime = 0.5f;
};

/// The values the game's menu is built with.
const MenuContent& DefaultMenuContent();

/// Builds the menu scene's objects (called inside a scene build).
void BuildMenuScene(const MenuContent& content = DefaultMenuContent());

}  // namespace quarry
