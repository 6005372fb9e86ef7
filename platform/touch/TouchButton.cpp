#include "platform/touch/TouchButton.h"

#include "platform/input/Input.h"
#include "platform/touch/TouchRig.h"

namespace quarry {

bool TouchButton::held() const { return isPressed() && IsInteractable() && TouchRig::Shown(*this); }

void TouchButton::feed() {
    InputSystem& in = Input::system();
    if (!button.empty()) in.SetVirtualButton(button, true);
    if (key != KeyCode::None) in.SetVirtualKey(key, true);
}

// Fed on the press itself as well, so a tap shorter than a frame still registers.
void TouchButton::OnPointerDown(Vector2) {
    if (held()) feed();
}

void TouchButton::Update() {
    if (held()) feed();
}

}  // namespace quarry
