#pragma once
// What the range fight adds to the range (scenes::kRangeFight):
//
//   "RiflemenWaypoint"             where the riflemen walk until they see the player
//   "WaveGate", "WaveWest", "WaveFar"   the waves (EnemySpawner), see FightPlan
//   "Fight"                        RangeFight, the referee
//   on "Player"                    SelfDamage (the damage display), the corpse template
//   under "RangeHUD"               "HealthBar" (the display's fill), "Soldiers" (soldiers
//                                  left), "Fade" (the fade to black at death) and the panels
//                                  "RangeLost" and "RangeCleared", each with "Replay" and "Home"
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace quarry {

class GameObject;
class ModelKit;
struct RangeHud;
struct RangePlayer;

namespace fight {

/// Builds the fight into a range whose player and HUD are already built; gives its end
/// panels (lost, cleared).
std::vector<Ref<GameObject>> BuildRangeFight(const std::shared_ptr<ModelKit>& kit, const RangePlayer& player, const RangeHud& hud);

}  // namespace fight
}  // namespace quarry
