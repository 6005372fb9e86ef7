#pragma once
// The size of the game: how many levels a campaign has and how many rifles the player can
// own. The menu, the hunt, the bots and the command line all count with these.

namespace quarry {

/// Levels 1 to kLevelCount ("StartDeerlevel", "DeerLevelCompleted").
inline constexpr int kLevelCount = 12;
/// Rifles 1 to kRifleCount ("Sniper").
inline constexpr int kRifleCount = 4;

}  // namespace quarry
