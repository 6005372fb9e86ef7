#pragma once
// The drag a player would make this frame to turn a rifle rig's view toward a point.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/input/FrameInput.h"
#include "platform/sniperkit/SniperRigController.h"

namespace quarry::testing {

/// Input that turns `rig` so its view from `eye` points at `target`; sets `aligned` when it
/// already does, within `tolerance` degrees.
inline FrameInput LookToward(GameObject& rig, const Transform& eye, Vector3 target, bool& aligned, float tolerance) {
    auto* motor = rig.GetComponent<SniperRigController>();
    Vector3 d = target - eye.position();
    float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
    float turn = Mathf::DeltaAngle(rig.transform().eulerAngles().y, yaw);
    float tilt = motor->pitch() - pitch;
    FrameInput input;
    input.injectedAxes["Mouse X"] = turn / (motor->lookSpeed * motor->sensitivityX);
    input.injectedAxes["Mouse Y"] = tilt / (motor->lookSpeed * motor->sensitivityY);
    aligned = std::fabs(turn) < tolerance && std::fabs(tilt) < tolerance;
    return input;
}

}  // namespace quarry::testing
