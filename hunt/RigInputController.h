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

    void Start() override;
    void Update() override;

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
};

}  // namespace quarry
