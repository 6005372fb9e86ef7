#pragma once
// The autoplay bot of the range fight: through the named inputs only (movement and look
// axes, "Aim", "Fire1", "Reload") it fires at the nearest soldier it can see, down the
// sights, and otherwise walks the fight's route from wave to wave, leaving a point only
// once the waves awake there have sent all their soldiers and none is left alive. It
// draws no random numbers, so a replay of its recording plays the same fight.
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

struct FrameInput;
class GameObject;
class playercontroller;

class FightBot {
public:
    /// Decides this frame's input from what the fight shows after the previous frame.
    void Press(FrameInput& frame);

private:
    bool face(FrameInput& frame, playercontroller& p, Vector3 point, bool pitch, float tolerance);
    bool walkTo(FrameInput& frame, playercontroller& p, Vector3 point, float within);
    GameObject* pickTarget(playercontroller& p);

    Ref<GameObject> target_;
    Vector3 aimPoint_;
    std::size_t leg_ = 0;
    bool arrived_ = false;
    int steady_ = 0;
    int killedSeen_ = 0;
};

}  // namespace quarry
