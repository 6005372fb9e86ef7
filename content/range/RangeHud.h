#pragma once
// The range's screen, one canvas "RangeHUD": the blood overlay, the crosshair, health
// (text and a pumping heart), ammunition ("12 / 48") and grenades, the weapon bar, the
// training checklist, the range-complete panel and the pause panel (RangePause, with the
// settings screen it opens).
//
// Objects a player (or a bot) works, by path:
//   "RangeHUD/RangeComplete/Replay", "RangeHUD/RangeComplete/Home"
//   "RangeHUD/RangePause/Resume", "RangeHUD/RangePause/Settings", "RangeHUD/RangePause/Home"
#include <vector>

#include "platform/core/Object.h"

namespace quarry {

class GameObject;
class RangeCourse;
class RangePause;
struct RangePlayer;

struct RangeHud {
    static constexpr const char* kCanvas = "RangeHUD";
    Ref<GameObject> canvas, crosshair, heart, completePanel, replay, home;
    Ref<RangePause> pause;

    /// Builds the canvas and wires the player's displays and the course's checklist.
    static RangeHud Build(const RangePlayer& player, RangeCourse& course);
    /// Adds the pause (RangePause); its panel, over everything else on the canvas, and the
    /// settings screen it opens are built on its first opening. It does not open while one
    /// of `endPanels` is up.
    static void AddPause(RangeHud& hud, const RangePlayer& player, std::vector<Ref<GameObject>> endPanels, int menuScene);
};

}  // namespace quarry
