/*
 * Accumulates mouse tilt, weapon kick and idle sway into one pitch and eases the local rotation
 * towards it. Start stores the rest rotation on which each later target is built, so it must come
 * before the first step. dorecoil alters pitch and roll between steps, and the next FixedUpdate
 * applies them.
 */
#include "infantry/camerarotate.h"

#include <cmath>

#include "infantry/LookPointer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace quarry {

float camerarotate::ClampAngle(float angle, float min, float max) {
    // Takes off one turn at most: -400 becomes -40 before the clamp.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Mathf::Clamp(angle, min, max);
}

void camerarotate::Start() { originalRotation = transform().localRotation(); }

void camerarotate::Update() {
    // Once per press, as the yaw look does; both flags flip on the same key.
    if (Input::GetKeyDown(KeyCode::Escape)) stop = !stop;
}

void camerarotate::FixedUpdate() {
    const float dt = Time::deltaTime();
    look::ApplyPointer(stop);

    if (Input::GetButton("Aim")) {
        sensitivityY = aimSens;
        idleSway = 0;
    } else {
        sensitivityY = normalSens;
        idleSway = 0.005f;
    }
    const float tilt = Input::GetAxis("Mouse Y") * sensitivityY;
    rotationY += tilt;

    // Recovery for this step, capped by the kick still outstanding.
    float r = Mathf::Clamp(resetSpeed * dt, 0.0f, totalOffsetY);
    if (resetDelay > 0) {
        resetDelay = Mathf::Clamp(resetDelay - dt, 0.0f, resetDelay);
        r = 0;
    }
    if (totalOffsetY < maxKickback) {
        totalOffsetY += offsetY;
    } else {
        offsetY = 0;
        resetDelay *= 0.5f;
    }
    // Kick and recovery come after the clamp, so the pitch can pass its limit until the next step.
    rotationY = ClampAngle(rotationY, minimumY, maximumY) + offsetY - r;
    // Pulling the view down by hand uses up kick that recovery would otherwise remove.
    if (tilt < 0) totalOffsetY += tilt;
    rotationY += std::sin(Time::time()) * idleSway;
    totalOffsetY = std::fmax(totalOffsetY - r, 0.0f);

    tRotation = originalRotation * Quaternion::AngleAxis(rotationY, Vector3(-1, 0, 0));
    // With smoothFactor 2, s runs from 1 to 2, so the blend is 12.5 to 25 times dt.
    const float s = Mathf::Clamp(totalOffsetY * smoothFactor, 1.0f, smoothFactor);
    Quaternion q = Quaternion::Slerp(transform().localRotation(), tRotation, s * (dt * 25 / smoothFactor));
    // Only the pitch comes from the look; the yaw stays and the roll is the recoil flick.
    transform().SetLocalEulerAngles({q.eulerAngles().x, transform().localEulerAngles().y, zkick});
}

void camerarotate::dorecoil(float recoil) {
    zkick = zkick == 0.5f ? -0.5f : 0.5f;
    rotationY += Time::deltaTime() * recoil * 20;
}

}  // namespace quarry
