#pragma once
// The range's screen, one canvas "RangeHUD": the blood overlay, the crosshair, health
// (text and a pumping heart), ammunition ("12 / 48") and grenades, the weapon bar, the
// training checklist and the range-complete panel.
//
// Objects a player (or a bot) works, by path:
//   "RangeHUD/RangeComplete/Replay", "RangeHUD/RangeComplete/Home"
#include "platform/core/Object.h"

namespace quarry {

class GameObject;
class RangeCourse;
struct RangePlayer;

struct RangeHud {
    static constexpr const char* kCanvas = "RangeHUD";
    Ref<GameObject> canvas, crosshair, heart, completePanel, replay, home;

    /// Builds the canvas and wires the player's displays and the course's checklist.
    static RangeHud Build(const RangePlayer& player, RangeCourse& course);
};

}  // namespace quarry
