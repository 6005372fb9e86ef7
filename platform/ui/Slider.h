#pragma once
// A value between a minimum and a maximum that the player drags. The value is always kept
// inside the range (and whole with wholeNumbers); any change, also one made by moving the
// range, notifies onValueChanged with the new value.
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace quarry {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
public:
    void Awake() override;

    UiEvent<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// The fill, stretched from the start to the value; its parent is the drag area.
    Ref<RectTransform> fillRect;
    /// The knob, placed at the value.
    Ref<RectTransform> handleRect;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    /// Where the value lies in the range, 0..1.
    float normalizedValue() const;

    // Non-finite numbers are refused (logged); everything else is clamped into the range.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t);

    void OnPointerDown(Vector2 screenPos) override { dragTo(screenPos); }
    void OnDrag(Vector2 screenPos) override { dragTo(screenPos); }

private:
    void set(float v, bool notify);
    float clamp(float v) const;
    void dragTo(Vector2 screenPos);
    void updateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace quarry
