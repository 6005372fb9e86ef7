#pragma once
// The training range "_Range" (build index 3), built from the tables of RangePlan.
//
// Roots: "Sun", "Range" (ground, walls, the platform, the beam and its posts, the ladder
// with its volume "LadderVolume"), "Surfaces" (one panel per surface tag), "Props"
// (loose crates, destructible crates, barrels), "Targets", "Player" (see RangePlayer.h),
// "Course" (RangeCourse) and "RangeHUD" (see RangeHud.h).
namespace quarry {

class Engine;

inline constexpr int kRangeSceneIndex = 3;
inline constexpr const char* kRangeSceneName = "_Range";

/// Registers the range at build index 3 under "_Range".
void RegisterRangeScene(Engine& engine);

/// Creates the scene's objects (what the registered scene runs).
void BuildRangeScene();

}  // namespace quarry
