#pragma once
// An on-screen button of the touch rig: while a finger (or the mouse) holds it, it holds
// a named input button and/or a key of the input system, counted from the next frame.
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/ui/Selectable.h"

namespace quarry {

class TouchButton final : public Selectable {
public:
    /// The named button held ("Fire1", "Jump", ...); empty for none.
    std::string button;
    /// The key held; KeyCode::None for none.
    KeyCode key = KeyCode::None;

    void Update() override;
    void OnPointerDown(Vector2 position) override;

    /// Held by a pointer now.
    bool held() const;

private:
    void feed();
};

}  // namespace quarry
