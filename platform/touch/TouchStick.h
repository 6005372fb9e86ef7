#pragma once
// The touch rig's move stick: a press on the stick's disc moves the movement axes
// ("Horizontal", "Vertical") by how far the finger sits from the disc's centre, full at
// its edge. The axes are held while the finger stays down, from the next frame on.
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace quarry {

class RectTransform;

class TouchStick final : public Selectable {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Moved with the finger to show the stick's position; optional.
    Ref<RectTransform> knob;

    void Update() override;
    void OnPointerDown(Vector2 position) override;
    void OnDrag(Vector2 position) override;

    /// The stick's deflection, each axis -1..1 (0 when released).
    Vector2 value() const { return value_; }

private:
    void track(Vector2 position);
    void feed();

    Vector2 value_;
};

}  // namespace quarry
