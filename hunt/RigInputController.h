#pragma once
// The rifle rig's input: turns the named inputs (fed by the touch-input rig, the keyboard
// and the mouse) into look and walk for the player controller and commands for the rifle
// holder, every frame.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/core/Vector.h"

namespace quarry {

class GunHanddle;
class SniperRigController;
class TextTyper;
class Toggle;

class RigInputController final : public Component {
public:
    /// Frames per second the rig asks of the display.
    static constexpr int kTargetFrameRate = 60;
    /// Speed multiplier while the run key is held.
    static constexpr float kRunBoost = 1.7f;

    /// The player's aim setting: zoom while "Fire2" is held instead of toggling on each
    /// press. One setting for every rig, kept across scene loads.
    static inline bool holdToZoom = false;

    /// The rig's rifle holder and player controller; found on the rig when left empty.
    Ref<GunHanddle> gunHanddle;
    Ref<SniperRigController> motor;

    /// The thermal view's toggle on the HUD, flipped by its key and pad button; optional.
    Ref<Toggle> thermalToggle;

    void Start() override;
    void Update() override;
    /// Asks for the pointer to be held (hidden, moving the view) while the rifle is in play
    /// and free otherwise; the window applies the request before the next frame.
    void LateUpdate() override;
    void OnDisable() override;

    /// Whether the rifle of `guns` may take the player's input: the briefing (if the scene
    /// has one) has handed over, the rifle is up, the countdown has not run out, and no
    /// pause menu or end panel is up.
    static bool RifleInPlay(const GunHanddle& guns, bool sceneHasBriefing);
    /// True when a pointer press at `screenPos` lands on a widget, which then owns it; the
    /// touch rig's look area is the view itself, so a press there is the game's.
    static bool PressLandsOnWidget(Vector2 screenPos);

    QUARRY_STATICS_RESET(RigInputController, [] { holdToZoom = false; });

private:
    Ref<TextTyper> briefing_;
    /// The left mouse button went down on a widget and is still held.
    bool pressOnWidget_ = false;
    /// Frames in a row at whose end the pointer was asked to be held. Its movement moves
    /// the view only from the second such frame on: the movement of the frame the hold
    /// began still holds the free pointer's travel (to the button that started play) and
    /// the jump of the pointer to the window's centre.
    int heldFrames_ = 0;
};

}  // namespace quarry
