#pragma once
// The touch rig's look area: dragging across it moves the look axes ("Mouse X", "Mouse Y")
// by the distance dragged, as a mouse would. Each frame's movement counts for the next frame.
#include <cstdint>
#include <string>

#include "platform/ui/Selectable.h"

namespace quarry {

class TouchLookArea final : public Selectable {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    /// Axis units per screen pixel dragged (the mouse's own scale by default).
    float sensitivity = 0.1f;

    void OnPointerDown(Vector2 position) override;
    void OnDrag(Vector2 position) override;

    /// Pixels dragged in the frame of the last drag.
    Vector2 lastFrameDrag() const { return frameDrag_; }

private:
    Vector2 last_;
    Vector2 frameDrag_;
    std::int64_t frame_ = -1;
};

}  // namespace quarry
