/*
 * Cleans one frame of raw input in place, field by field; the by-value form runs the same pass on
 * its own copy, leaving the caller's frame as it was.
 */
#include "platform/input/FrameInput.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace quarry {
namespace {

Vector2 finiteOrZero(Vector2 v) { return {Mathf::FiniteOrZero(v.x), Mathf::FiniteOrZero(v.y)}; }

}  // namespace

void SanitizeFrameInput(FrameInput& frame) {
    frame.keys.reset(KeyIndex(KeyCode::None));
    frame.mousePosition = finiteOrZero(frame.mousePosition);
    frame.mouseDelta = finiteOrZero(frame.mouseDelta);
    frame.scrollDelta = finiteOrZero(frame.scrollDelta);
    for (std::size_t i = 0; i < frame.gamepadAxes.size(); ++i) {
        bool trigger = i == static_cast<std::size_t>(GamepadAxis::LeftTrigger) ||
                       i == static_cast<std::size_t>(GamepadAxis::RightTrigger);
        // Zeroing comes before the clamp, so an infinite axis ends at 0, not at a limit; -0.5
        // becomes 0 on a trigger but stays on a stick.
        frame.gamepadAxes[i] = Mathf::Clamp(Mathf::FiniteOrZero(frame.gamepadAxes[i]), trigger ? 0.0f : -1.0f, 1.0f);
    }
    for (Touch& t : frame.touches) {
        t.position = finiteOrZero(t.position);
        t.deltaPosition = finiteOrZero(t.deltaPosition);
        // Valid phases are 0 to 4, so a stray 7 becomes Canceled.
        if (static_cast<std::size_t>(t.phase) >= kTouchPhaseCount) t.phase = TouchPhase::Canceled;
    }
    for (auto& [name, value] : frame.injectedAxes) value = Mathf::FiniteOrZero(value);
}

FrameInput SanitizedFrameInput(FrameInput frame) {
    SanitizeFrameInput(frame);
    return frame;
}

}  // namespace quarry
