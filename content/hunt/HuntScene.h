#pragma once
// The hunt scene "_Gameplay" (build index 2), built from the designer tables of HuntPlan.
//
// Roots: "Sun", "Terrain" (with "Ground"), "Scenery", "Waypoints" (the three groups,
// switched off), "GameManager" (GameManager + TextTyper), "CF2-Rig" (touch controls,
// canvas off until play), "Overlay" and "HUD" (see HuntHud.h), "Sniper1" ... "Sniper4"
// (only the chosen rig is switched on), "Levels" ("Level01" ... "Level12", off until
// activated, each holding its spawners), "FiringPositions" ("Level01" ...) and
// "ThermalMaterials".
#include <string>
#include <vector>

#include "content/hunt/HuntValidation.h"

namespace quarry {

/// What the registered hunt scene runs: builds it, then validates the content and logs
/// each problem as an error line (HuntSceneProblems keeps them).
void BuildAndCheckHuntScene();

/// Creates the scene's objects (what the registered scene runs, validation aside). The
/// rig switched on and the tutorial hints follow "Sniper" and "StartDeerlevel", as the
/// level manager reads them.
void BuildHuntScene();

/// The problems found when the hunt scene was last built; empty when it is sound. The game
/// stops with exit code 1 when this is not empty.
const std::vector<std::string>& HuntSceneProblems();

}  // namespace quarry
