/*
 * Runs an animal as a two-state walker driven by a frame countdown. Each frame either counts down
 * or, at zero, draws a new waypoint, phase length and state; then it probes the ground, steers and
 * animates by state, and moves the controller. Arrival and a startle only zero the countdown, so
 * the new decision falls in the next frame. Start looks up the components and the waypoint group
 * that Update relies on.
 */
#include "hunt/DeerMovement.h"

#include "hunt/Gun.h"
#include "hunt/WaypointGroup.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace quarry {

namespace {
constexpr float kCrossFade = 0.3f;
constexpr float kTurnRate = 5.0f;
}  // namespace

void DeerMovement::Start() {
    characterController = GetComponent<CharacterController>();
    // The ground probe starts from the body collider beside the controller; an animal
    // without one probes from the controller's capsule (a collider too).
    collider_ = characterController;
    // The controller is a Collider as well, so the cast keeps it from being taken for the body.
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (!dynamic_cast<CharacterController*>(c)) {
            collider_ = c;
            break;
        }
    animation_ = GetComponentInChildren<Animation>();
    waypointGroup = FindObjectOfType<WaypointGroup>();
    pickWaypoint();
    once = false;
}

// On failure currWayPoint keeps its old value.
bool DeerMovement::pickWaypoint() {
    WaypointGroup* group = waypointGroup.get();
    if (!group) {
        reportOnce("there is no active waypoint group");
        return false;
    }
    if (group->wayPoints.empty()) {
        reportOnce("its waypoint group has no waypoints");
        return false;
    }
    // The upper bound is exclusive, so the size itself can be passed; the empty list has to be
    // ruled out first.
    currWayPoint = group->wayPoints[static_cast<std::size_t>(Random::Range(0, static_cast<int>(group->wayPoints.size())))];
    return true;
}

void DeerMovement::reportOnce(const char* what) {
    // One line for the first reason: either leaves the animal standing.
    reported_.Error("cannot roam",
                    Concat("DeerMovement on '", gameObject().name, "': ", what, "; the animal cannot roam"));
}

void DeerMovement::Update() {
    // A kill shot in flight stops every walker for good; runners keep running.
    if (Gun::isSlowMoTrue) moveSpeed = 0;

    Transform& self = transform();
    Vector3 position = self.position();
    Transform* target = currWayPoint.get();

    if (timethink <= 0) {
        pickWaypoint();
        // Read again, since the pick may have replaced the target fetched above.
        target = currWayPoint.get();
        timethink = Random::Range(kMinThink, kMaxThink);
        // Range(0, 2) gives 0 or 1, an even choice between walking and idling; a runner takes 0.
        state = running ? 0 : Random::Range(0, 2);
    } else {
        --timethink;
        if (target && Vector3::Distance(position, target->position()) <= minDist) timethink = 0;
        // A fresh runner (or one just startled) re-decides at once, one time.
        if (running && !once) {
            once = true;
            timethink = 0;
        }
    }

    isGrounded = GroundChecking();

    float dt = Time::deltaTime();
    Animation* anim = animation_.get();
    if (state == 0) {
        if (anim) anim->CrossFade(running ? RunPose : walkPose, kCrossFade);
        Vector3 d = target ? (target->position() - position).normalized() : Vector3::zero();
        // The direction is zero without a target or right on top of it, and a zero vector gives no
        // rotation to look along.
        if (d.sqrMagnitude() > 0)
            self.SetRotation(Quaternion::Slerp(self.rotation(), Quaternion::LookRotation(d), dt * kTurnRate));
        moveDirection = Vector3::Lerp(moveDirection, d, dt * Slip);
    } else {
        if (anim) anim->CrossFade(IdlePose1, kCrossFade);
        moveDirection = Vector3::zero();
    }

    // Replaces the vertical part left by the blend, so a waypoint's height does not lift or lower
    // the animal.
    moveDirection.y = fallvelocity;

    CharacterController* cc = characterController.get();
    float speed = running ? runSpeed : moveSpeed;
    if (cc) {
        cc->SetSlopeLimit(running ? kRunSlopeLimit : kWalkSlopeLimit);
        cc->Move(moveDirection * speed * dt);
    }

    // Added after the move, so it acts from the next frame. With GravityMult 1 at 60 frames a
    // second, each frame off the ground adds -90 / 60 = -1.5.
    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

bool DeerMovement::GroundChecking() {
    Collider* body = collider_.get();
    if (!body) return false;
    // The ray is cast only when the controller is absent or reports no ground.
    if (CharacterController* cc = characterController.get(); cc && cc->isGrounded()) return true;
    return Physics::Raycast(body->bounds().center, Vector3::down(), DistanceToGround + 0.1f);
}

void DeerMovement::OnControllerColliderHit(const ControllerColliderHit& hit) {
    GameObject* other = hit.gameObject();
    // The countdown is left alone, so a walker that bumps into such an object idles for the rest
    // of its current phase.
    if (other && other->CompareTag("Enivorment") && !running) state = 1;
}

}  // namespace quarry
