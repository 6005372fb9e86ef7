#include "platform/touch/TouchLookArea.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/touch/TouchRig.h"

namespace quarry {

void TouchLookArea::OnPointerDown(Vector2 position) {
    last_ = position;
    frameDrag_ = {};
    frame_ = Time::frameCount();
}

void TouchLookArea::OnDrag(Vector2 position) {
    const Vector2 moved = position - last_;
    last_ = position;
    if (!IsActive() || !IsInteractable() || !TouchRig::Shown(*this)) return;
    // Several moves in one frame add up; the axes carry the frame's whole drag.
    if (Time::frameCount() != frame_) {
        frame_ = Time::frameCount();
        frameDrag_ = {};
    }
    frameDrag_ += moved;
    InputSystem& in = Input::system();
    in.SetVirtualAxis(horizontalAxis, frameDrag_.x * sensitivity);
    in.SetVirtualAxis(verticalAxis, frameDrag_.y * sensitivity);
}

}  // namespace quarry
