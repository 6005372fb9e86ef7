#pragma once
// The rifle rig's first-person controller: looking (yaw on the rig, pitch on the camera
// holder), walking with a character controller, jumping, and the view effects the rifle
// drives: the recoil kick, a roll about the view axis, look-sensitivity multipliers, the
// aiming sway with its breath hold, and the switch of the camera that draws the rifle.
//
// The rig's input controller feeds it every frame through Look, Walk, Jump and
// SetRunBoost; it reads no input itself. Everything eases by the scaled frame time, so a
// frozen game (time scale 0) holds the view where it is, and the sway comes from a noise
// function of the controller's own clock, never from random numbers.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"
#include "platform/core/Vector.h"

namespace quarry {

class Camera;
class CharacterController;
class Transform;

class SniperRigController final : public Component {
public:
    /// Index of the camera holder among the rig's children (its child 0 is the scope camera).
    static constexpr int kCameraHolderChild = 2;

    // ----- look -----
    /// Degrees turned per unit of look input ("Mouse X" / "Mouse Y" units), before the multipliers.
    float lookSpeed = 2.0f;
    /// Multipliers on horizontal and vertical look; the rifle lowers them while zoomed.
    float sensitivityX = 1.0f;
    float sensitivityY = 1.0f;
    /// The player's look multiplier while the rifle is aimed (aimingSway on), on top of
    /// sensitivityX/Y; one setting for every rig, kept across scene loads.
    static inline float zoomedLookFactor = 1.0f;
    /// Pitch limits in degrees (positive looks down).
    float minPitch = -70.0f;
    float maxPitch = 70.0f;
    /// Turns the pitch; the child kCameraHolderChild of the rig when left empty.
    Ref<Transform> cameraHolder;

    // ----- walk -----
    /// Walking speed (units/s) at full stick.
    float walkSpeed = 3.0f;
    /// Upward speed of a jump (units/s).
    float jumpSpeed = 4.5f;
    /// Downward acceleration while airborne (units/s²).
    float gravity = 20.0f;
    /// Walking needs a CharacterController on the rig; without one the rig stays put.
    bool canWalk = true;

    // ----- values the rifle writes -----
    /// Recoil strength: set by the rifle on each shot (its kick power) or during the bolt.
    /// The view kicks up by recoil × recoilDegrees and the value relaxes to 0.
    float recoil = 0.0f;
    /// Degrees of upward kick per unit of recoil.
    float recoilDegrees = 0.5f;
    /// How fast the recoil value relaxes (1/s).
    float recoilRecovery = 6.0f;
    /// Roll of the view about its axis, in degrees (the bolt throw tilts it). The view
    /// follows it smoothly and the value eases back to 0.
    float cameraRoll = 0.0f;
    /// How fast cameraRoll eases back to 0 (1/s).
    float rollRecovery = 4.0f;
    /// How fast the view follows the recoil and roll targets (1/s).
    float viewResponse = 25.0f;
    /// The rifle is aimed: the view sways slowly.
    bool aimingSway = false;
    /// Breathing, 0 (breath held) to 1 (breathing freely); the sway scales with it.
    float breathHoldTarget = 1.0f;
    /// Sway amplitude in degrees at full breath.
    float swayDegrees = 0.6f;
    /// Part of the sway that remains with the breath held.
    float heldBreathSway = 0.15f;
    /// Noise frequency of the sway (1/s).
    float swayFrequency = 0.35f;
    /// How fast the breath follows its target (1/s).
    float breathResponse = 2.0f;
    /// The camera that draws the rifle model (content sets it); SetGunView switches it.
    Ref<Camera> gunViewCamera;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ----- commands from the input controller -----
    /// Turns the view by one frame's look input: x yaws the rig, y pitches the holder
    /// (up looks up). Applied at once; non-finite input is ignored.
    void Look(Vector2 delta);
    /// Walk input for this frame: x strafes, y goes forward; longer than 1 is cut to 1.
    /// It is used by the next Update and then cleared, so input must come every frame.
    void Walk(Vector2 axes);
    /// Jumps at the next Update when standing on the ground.
    void Jump();
    /// Speed multiplier while running (1 walks); negative or non-finite values are ignored.
    void SetRunBoost(float boost);
    /// Shows (true) or hides the camera that draws the rifle.
    void SetGunView(bool visible);

    // ----- state -----
    /// Pitch of the look in degrees, without recoil and sway (positive looks down).
    float pitch() const { return pitch_; }
    /// The pitch as drawn, with recoil and sway (degrees).
    float viewPitch() const { return pitch_ + recoilPitch_ + swayPitch_; }
    /// Roll as drawn (degrees).
    float viewRoll() const { return roll_; }
    /// Sway as drawn: x pitch, y yaw (degrees).
    Vector2 sway() const { return {swayPitch_, swayYaw_}; }
    float runBoost() const { return runBoost_; }
    /// Breath as it is now (it follows breathHoldTarget).
    float breath() const { return breath_; }
    bool gunViewVisible() const;
    bool isGrounded() const;

private:
    void applyView();
    void move(float dt);

    Ref<CharacterController> controller_;
    Vector2 walk_;
    float pitch_ = 0;
    float recoilPitch_ = 0;
    float roll_ = 0;
    float swayPitch_ = 0, swayYaw_ = 0;
    float swayWeight_ = 0;  // eases in and out with aimingSway
    float swayClock_ = 0;
    float breath_ = 1;
    float runBoost_ = 1;
    float verticalSpeed_ = 0;  // up positive
    bool jumpQueued_ = false;
    ReportOnce reported_;

    QUARRY_STATICS_RESET(SniperRigController, [] { zoomedLookFactor = 1.0f; });
};

}  // namespace quarry
