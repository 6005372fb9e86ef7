#pragma once
// The autoplay bot for a hunt: it plays as a player would, through the named inputs and
// pointer clicks on widgets only. It closes the briefing, turns toward an animal, zooms,
// waits for the bolt, fires, and lets the rifle reload; the last animal's shot becomes
// the kill shot by itself. What it presses goes into the frame's input, so a recording
// of the run replays without the bot.
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Vector.h"

namespace quarry {

struct FrameInput;
class GameObject;

class HuntBot {
public:
    explicit HuntBot(std::uint32_t seed) : random_(seed ^ 0x51ed270bu) {}
    /// Decides this frame's input from what is on screen after the previous frame.
    void Press(FrameInput& frame);

private:
    void clickWidget(FrameInput& frame, GameObject& widget);
    void hunt(FrameInput& frame);

    RandomSource random_;
    bool briefingClosed_ = false;
    int pointerHeld_ = 0;         // frames left with the pointer pressed
    Vector2 pointerAt_{};
    Ref<GameObject> target_;      // the animal being aimed at
    Vector3 lastTargetPos_{};
    bool haveLastPos_ = false;
    int settleFrames_ = 0;        // frames the aim has been steady on the target
    int zoomCooldown_ = 0;
};

}  // namespace quarry
