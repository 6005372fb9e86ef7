#pragma once
// Checks of the hunt's content, run when the scene is built: a missing reference or an
// impossible level is an error at start-up that names the offender, not a soft lock later.
#include <string>
#include <vector>

namespace quarry {

/// Problems in the designer tables: levels against their mission texts and waypoint
/// groups, species no normal bullet can kill, rifles the zoom slider cannot serve.
std::vector<std::string> ValidateHuntPlan();

/// Problems in the hunt scene as built (the plan's problems included): every level has
/// animals, every animal template its zones, hit reaction, carcasses and briefing camera,
/// every rig its layout, every reference is set. Each line names the offender.
std::vector<std::string> ValidateHuntScene();

}  // namespace quarry
