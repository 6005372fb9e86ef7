#pragma once
// The autoplay bot of the training range: it runs the course through the named inputs
// only (movement and look axes, buttons, digit keys, the wheel), one drill after another,
// and logs each drill once as it finishes it ("bot: walks", ...). What it presses goes
// into the frame's input, so a recording of the run replays without it.
#include <cstdint>
#include <string>

#include "platform/core/Vector.h"

namespace quarry {

struct FrameInput;
class RangeCourse;

class RangeBot {
public:
    explicit RangeBot(std::uint32_t seed) : seed_(seed) {}
    /// Decides this frame's input from what the range shows after the previous frame.
    void Press(FrameInput& frame);
    /// After the frame that completed the course: logs the drill that completed it (its
    /// input is not used; the run is over).
    void Finish();
    /// The drill the bot gave up on, or empty.
    const std::string& stuckOn() const { return stuckOn_; }

private:
    /// One drill step; true when it is done.
    bool step(FrameInput& frame, RangeCourse& course);
    void next(const char* logLine = nullptr);
    /// Turns the view toward `point` (yaw, and pitch when `pitch`), true when within `tolerance` degrees.
    bool face(FrameInput& frame, Vector3 point, bool pitch, float tolerance = 2.0f, float fixedPitch = 0);
    /// Walks (or runs) toward `point`, true once within `within` units on the ground plane.
    bool walkTo(FrameInput& frame, Vector3 point, float within = 0.4f, bool run = false, float pitch = 0);
    void hold(FrameInput& frame, const char* button);
    /// The every-weapon drill: one weapon after another through the grid.
    void arsenal(FrameInput& frame, RangeCourse& course);
    /// Opens the grid and walks it to `weapon`, then closes it; true once `weapon` is in hand.
    bool select(FrameInput& frame, RangeCourse& course, int weapon);

    [[maybe_unused]] std::uint32_t seed_;
    int step_ = 0;
    int phase_ = 0;
    int frames_ = 0;       // frames spent in the current step
    int waitFrames_ = 0;   // frames left of a pause inside a step
    int tries_ = 0;
    int weapon_ = 0;       // the weapon the every-weapon drill is on
    bool partialDone_ = false;
    std::string stuckOn_;
};

}  // namespace quarry
