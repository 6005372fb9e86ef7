/*
 * Each physics step adds the mouse turn and a sideways kick of random sign to one yaw angle, then
 * eases the transform's local rotation towards the rotation built from it. Update only flips the
 * pointer flag that FixedUpdate passes on. Start must store the base rotation before the first
 * step, because the yaw is applied on top of it.
 */
#include "infantry/playerrotate.h"

#include "infantry/LookPointer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace quarry {

float playerrotate::ClampAngle(float angle, float min, float max) {
    // Only one turn is taken off: 370 becomes 10, but 800 becomes 440 and is then clamped to max.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Mathf::Clamp(angle, min, max);
}

void playerrotate::Start() { originalRotation = transform().localRotation(); }

void playerrotate::Update() {
    // Escape toggles once per press. Read per frame, where a key goes down exactly once:
    // a frame may run several physics steps or none.
    if (Input::GetKeyDown(KeyCode::Escape)) stop = !stop;
}

void playerrotate::FixedUpdate() {
    const float dt = Time::deltaTime();
    look::ApplyPointer(stop);

    sensitivityX = Input::GetButton("Aim") ? aimSens : normalSens;
    const float turn = Input::GetAxis("Mouse X") * sensitivityX;
    rotationX += turn;

    float r = totalOffsetX > 0 ? Mathf::Clamp(resetSpeed * dt, 0.0f, totalOffsetX)
                               : Mathf::Clamp(-resetSpeed * dt, totalOffsetX, 0.0f);
    if (resetDelay > 0) {
        resetDelay = Mathf::Clamp(resetDelay - dt, 0.0f, resetDelay);
        r = 0;
    }
    if (Random::value() < 0.5f) offsetX = -offsetX;
    if ((totalOffsetX >= 0 && totalOffsetX < maxKickback) || (totalOffsetX > -maxKickback && totalOffsetX <= 0))
        totalOffsetX += offsetX;
    else
        resetDelay *= 0.5f;

    rotationX = ClampAngle(rotationX, minimumX, maximumX) + offsetX - r;
    if (turn < 0) totalOffsetX += turn;  // turning left eats into the kick
    totalOffsetX = std::fmax(totalOffsetX - r, 0.0f);

    if (!climbing) {
        tRotation = originalRotation * Quaternion::AngleAxis(rotationX, Vector3::up());
    } else {
        Quaternion facing = Quaternion::LookRotation(ladderforward, Vector3::up());
        // Rebasing on the ladder's facing and zeroing the yaw lets mouse look resume from that
        // direction when climbing ends.
        tRotation = originalRotation = facing;
        rotationX = 0;
    }

    // With smoothFactor 2, s runs from 1 to 2, so a 0.02 s step covers 0.25 of the remaining turn
    // without a kick and up to 0.5 with one.
    const float s = Mathf::Clamp(totalOffsetX * smoothFactor, 1.0f, smoothFactor);
    transform().SetLocalRotation(
        Quaternion::Slerp(transform().localRotation(), tRotation, s * (dt * 25 / smoothFactor)));
}

}  // namespace quarry
