#pragma once
// The on-screen touch controls as one canvas named "CF2-Rig": a look area, a move stick
// and the buttons fire ("Fire1"), zoom ("Fire2"), reload (key R), jump ("Jump") and pause
// (key Escape). They feed the input system's named inputs, so game code reads touches
// exactly as it reads the keyboard and mouse, and they work with the mouse too.
//
// Layout: the canvas's child 0 is "Controls", whose child 0 "Group" carries the canvas
// group that fades every control (its alpha hides the rig during cinematic shots).
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Canvas;
class Sprite;
class CanvasGroup;
class GameObject;
class TouchButton;
class TouchLookArea;
class TouchStick;
class Transform;

class TouchRig final : public Component {
public:
    /// The name of the rig's canvas object.
    static constexpr const char* kCanvasName = "CF2-Rig";

    Ref<Canvas> canvas;
    Ref<CanvasGroup> group;
    Ref<TouchLookArea> lookArea;
    Ref<TouchStick> moveStick;
    Ref<TouchButton> fireButton, zoomButton, reloadButton, jumpButton, pauseButton;

    /// Captions and icons of the controls.
    static constexpr Color kLabelColor{1.0f, 1.0f, 1.0f, 0.95f};
    /// The face every control is drawn with (a dark disc in a light rim); shared, so other
    /// round buttons of a game can match the rig.
    static std::shared_ptr<Sprite> ControlFace();

    /// The canvas group on child 0 of child 0 of a rig's canvas object, or null.
    static CanvasGroup* GroupOf(GameObject& rigCanvas);
    /// Whether every canvas above `control` is enabled: a hidden rig feeds no input, even
    /// from a finger that was already down when it was hidden.
    static bool Shown(const Component& control);
};

/// Builds the rig under `parent` (or at the root) and returns its canvas object.
GameObject& BuildTouchRig(Transform* parent = nullptr);

}  // namespace quarry
