/*
 * Turns a pointer position into a deflection that moves the knob and drives two virtual axes.
 * Presses and drags store it through track(), then Update() feeds it again while the press lasts,
 * or zeroes it and recentres the knob.
 */
#include "platform/touch/TouchStick.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/touch/TouchRig.h"
#include "platform/ui/RectTransform.h"

namespace quarry {

void TouchStick::track(Vector2 position) {
    RectTransform& rt = RectTransform::Of(gameObject());
    const Rect r = rt.screenRect();
    // Negated so that a NaN size is rejected as well as zero, before the divisions below.
    if (!(r.width > 0) || !(r.height > 0)) return;
    const Vector2 c = r.center();
    Vector2 v{(position.x - c.x) / (r.width * 0.5f), (position.y - c.y) / (r.height * 0.5f)};
    // Limits the pull to the unit circle: (1, 1) becomes about (0.71, 0.71), while shorter pulls
    // stay proportional.
    if (v.sqrMagnitude() > 1.0f) v = v.normalized();
    value_ = v;
    if (RectTransform* k = knob.get()) {
        const Rect cr = rt.canvasRect();
        k->anchoredPosition = {v.x * cr.width * 0.5f, v.y * cr.height * 0.5f};
    }
}

void TouchStick::feed() {
    InputSystem& in = Input::system();
    in.SetVirtualAxis(horizontalAxis, value_.x);
    in.SetVirtualAxis(verticalAxis, value_.y);
}

void TouchStick::OnPointerDown(Vector2 position) {
    track(position);
    if (TouchRig::Shown(*this)) feed();
}

void TouchStick::OnDrag(Vector2 position) {
    if (!IsActive() || !IsInteractable()) return;
    track(position);
    if (TouchRig::Shown(*this)) feed();
}

void TouchStick::Update() {
    if (isPressed() && IsInteractable() && TouchRig::Shown(*this)) {
        feed();
        return;
    }
    value_ = {};
    if (RectTransform* k = knob.get()) k->anchoredPosition = {0, 0};
}

}  // namespace quarry
