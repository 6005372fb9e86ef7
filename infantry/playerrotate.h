#pragma once
// Yaw look: turns the player's root left and right with "Mouse X", with an optional
// kick that recovers over time, and can face a fixed direction (a ladder) instead.
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace quarry {

class playerrotate final : public Component {
public:
    /// Degrees of yaw per unit of "Mouse X"; rewritten every step from aimSens or normalSens.
    float sensitivityX = 6;
    /// Clamp of the accumulated yaw (degrees).
    float minimumX = -360;
    float maximumX = 360;
    /// Accumulated yaw in degrees, relative to originalRotation.
    float rotationX = 0;
    /// Sensitivity while "Aim" is held, and otherwise.
    float aimSens = 2;
    float normalSens = 6;
    /// Pointer released (toggled by Escape).
    bool stop = false;
    /// Kick added per step while the accumulated kick is within bounds; its sign flips at random.
    float offsetX = 0;
    /// Accumulated kick (degrees).
    float totalOffsetX = 0;
    /// Recovery of the kick (degrees/s) and the seconds before it resumes.
    float resetSpeed = 1;
    float resetDelay = 0;
    /// Bound of the accumulated kick (degrees).
    float maxKickback = 0;
    /// Easing constant.
    float smoothFactor = 2;
    /// Target local rotation, rewritten every step.
    Quaternion tRotation{0, 0, 0, 0};
    /// Face ladderforward instead of following the mouse.
    bool climbing = false;
    Vector3 ladderforward;
    /// Local rotation at start: the base of the yaw.
    Quaternion originalRotation;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// Wraps once into [-360, 360], then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace quarry
