#pragma once
// The training range (scenes::kRange in catalog/Scenes.h), built from the tables of RangePlan.
//
// Roots: "Sun", "Range" (ground, walls, the platform, the beam and its posts, the ladder
// with its volume "LadderVolume"), "Surfaces" (one panel per surface tag), "Props"
// (loose crates, destructible crates, barrels), "Targets", "Player" (see RangePlayer.h),
// "Course" (RangeCourse) and "RangeHUD" (see RangeHud.h).
namespace quarry {

/// Creates the scene's objects (what the registered scene runs).
void BuildRangeScene();
/// The same range as a fight (scenes::kRangeFight): no checklist; waves of soldiers, the
/// player's damage display and the fight's panels (see content/fight/RangeFightScene.h).
void BuildRangeFightScene();

}  // namespace quarry
