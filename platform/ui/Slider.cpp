/*
 * Keeps a value inside a range and moves the fill and handle to match. Setters and drags end in
 * set, which clamps, updates the visuals and then notifies if the value changed. Moving the range
 * or switching whole numbers runs set again on the present value to bring it back inside. The
 * visuals are written as anchors, so the fill and handle follow a resized parent without another
 * update.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace quarry {

void Slider::Awake() {
    Selectable::Awake();
    // Places the fill and handle for the starting value, as no setter need have run yet.
    updateVisuals();
}

float Slider::clamp(float v) const {
    // The setters accept a minimum above the maximum, so the bounds are sorted first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (whole_) {
        // Rounding may step just outside the range: take the nearest whole number inside.
        float r = Mathf::Round(v);
        // In a range of 0.4 to 2.6, the value 0.4 rounds to 0 and is raised to 1, while 2.6 rounds
        // to 3 and is lowered to 2.
        if (r < lo) r = std::ceil(lo);
        if (r > hi) r = std::floor(hi);
        if (r >= lo && r <= hi) v = r;  // a range without whole numbers keeps the clamped value
    }
    return v;
}

float Slider::normalizedValue() const {
    // A range of zero length has no fraction to work out; the slider then shows as empty.
    if (min_ == max_) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Debug::LogError(Concat("slider '", name(), "': value ", v, " refused"));
        return;
    }
    float next = clamp(v);
    // The range may have moved under an unchanged value, so the visuals are still redone: 5 goes
    // from 0.5 to 0.25 when 0..10 becomes 0..20.
    if (next == value_) {
        updateVisuals();
        return;
    }
    value_ = next;
    updateVisuals();
    // Runs last, so a listener that reads or sets the slider finds the new value and visuals in
    // place.
    if (notify) onValueChanged.InvokeFrom(name(), value_);
}

void Slider::SetValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }
void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) {
        Debug::LogError(Concat("slider '", name(), "': normalised value ", t, " refused"));
        return;
    }
    set(Mathf::Lerp(min_, max_, t), true);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError(Concat("slider '", name(), "': minimum ", v, " refused"));
        return;
    }
    // With a value of 3 in 0..10, a new minimum of 5 moves the value to 5 and notifies.
    min_ = v;
    set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError(Concat("slider '", name(), "': maximum ", v, " refused"));
        return;
    }
    max_ = v;
    set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::dragTo(Vector2 p) {
    if (!IsActive() || !IsInteractable()) return;
    // The drag area is the fill's (or handle's) parent, else the slider itself.
    Rect area;
    // updateVisuals places both parts as fractions of their parent, so measuring the pointer
    // against that parent keeps them under it.
    const RectTransform* child = fillRect ? fillRect.get() : handleRect.get();
    const Transform* parent = child ? child->transform().parent() : nullptr;
    const RectTransform* areaRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!areaRect) areaRect = GetComponent<RectTransform>();
    if (!areaRect) return;
    area = areaRect->screenRect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float t = horizontal ? (area.width > 0 ? (p.x - area.x) / area.width : 0)
                         : (area.height > 0 ? (p.y - area.y) / area.height : 0);
    // The fraction so far runs from the left or bottom; reversed directions count from the other
    // end, so 30 pixels into a width of 100 becomes 0.7.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    // A pointer dragged beyond the area holds the slider at its nearer end.
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto at = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = fillRect.get()) {
        // Resetting both anchors each time clears the cut left on the other axis or end by an
        // earlier direction. At 0.25 the fill then spans 0 to 0.25, or 0.75 to 1 when reversed.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed)
            at(fill->anchorMin) = 1 - n;
        else
            at(fill->anchorMax) = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        float pos = reversed ? 1 - n : n;
        // Only the sliding axis is written; the handle's anchors across it stay as laid out.
        at(handle->anchorMin) = pos;
        at(handle->anchorMax) = pos;
    }
}

}  // namespace quarry
