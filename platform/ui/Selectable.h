#pragma once
// Base of the widgets a player works: buttons, toggles and sliders. A widget takes input
// only while it is active and enabled, `interactable`, and every canvas group above lets
// it; a widget that cannot take input still hides what lies beneath it from the pointer.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class Graphic;

/// Tints of the target graphic by state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
public:
    void Awake() override;

    bool interactable = true;
    /// The arrow keys, Tab and the pad can move the focus here (on-screen touch controls
    /// opt out: they are worked by fingers only).
    bool navigable = true;
    /// Escape and the pad's back button press it when it can be reached (a panel's BACK
    /// or CLOSE).
    bool cancels = false;
    /// The graphic tinted by state; the first graphic on this object when left empty.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsActive() const { return isActiveAndEnabled(); }
    /// `interactable` and allowed by the canvas groups above.
    bool IsInteractable() const;
    /// The tint for the current state (disabled, pressed or normal).
    Color StateTint() const;
    bool isPressed() const { return pressed_; }

    // Pointer input, screen pixels with the origin bottom-left (called by the UI system).
    virtual void OnPointerDown(Vector2) {}
    virtual void OnDrag(Vector2) {}
    /// A press and release on this widget.
    virtual void OnPointerClick() {}

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace quarry
