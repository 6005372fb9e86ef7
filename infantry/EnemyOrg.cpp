/*
 * Runs a soldier that wanders until the player comes close and then pursues. Update first settles
 * targetPosition, Speed and state, from the player when attacking or else from the timethink
 * countdown, and its second half acts on them through the shared soldier functions. moveDirection
 * and fallvelocity carry over between updates, which lets the walking direction blend and the fall
 * build up.
 */
#include "infantry/EnemyOrg.h"

#include "infantry/SoldierMotion.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"

namespace quarry {

namespace {
// The plain soldier's own tuning (a smaller wander square than the full soldier's).
constexpr float kOrgAttackSpeed = 2.5f;
constexpr float kOrgWanderSpeed = 2;
// Random wander destinations: whole numbers in [-200, 200) on x and z.
constexpr int kOrgWanderHalfSpan = 200;
// Bounds for timethink, which counts updates and not seconds: 100 to 499 of them, so a wander
// choice lasts longer at a lower frame rate.
constexpr int kOrgThinkMin = 100, kOrgThinkMax = 500;
}  // namespace

void EnemyOrg::Start() {
    if (!Myself) Myself = gameObject();
    characterController = GetComponent<CharacterController>();
    animation_ = Myself->GetComponent<Animation>();
}

void EnemyOrg::Update() {
    const float dt = Time::deltaTime();
    GameObject* player = playerTarget.get();
    // Without a player (never set, or it has died) the soldier only wanders.
    const float d = player ? (player->transform().position() - transform().position()).magnitude() : Mathf::Infinity;

    if (d <= chaseDistance) Attack = true;
    // Attack stays set after the player is gone, so the null test is what sends the soldier back
    // to wandering.
    if (Attack && player) {
        targetPosition = player->transform().position();
        Speed = kOrgAttackSpeed;
        state = d <= shootDistance ? 3 : 2;
    } else {
        if (timethink <= 0) {
            const int x = Random::Range(-kOrgWanderHalfSpan, kOrgWanderHalfSpan);
            const int z = Random::Range(-kOrgWanderHalfSpan, kOrgWanderHalfSpan);
            // A world position around the origin, not an offset from the soldier.
            targetPosition = {static_cast<float>(x), 0, static_cast<float>(z)};
            timethink = Random::Range(kOrgThinkMin, kOrgThinkMax);
            state = Random::Range(0, 2);
        } else {
            timethink -= 1;
        }
        Speed = kOrgWanderSpeed;
    }

    isGrounded = GroundChecking();
    // Using the soldier's own height keeps turning and steering level, so a player above or below
    // does not tilt the body.
    targetPosition.y = transform().position().y;
    soldier::TurnTowards(gameObject(), targetPosition, dt);
    Animation* a = animation_.get();
    switch (state) {
        case 0:
        case 2:
            soldier::Fade(a, state == 0 ? RunPose : chasePose);
            moveDirection = soldier::Steer(moveDirection, transform().position(), targetPosition, Slip, dt);
            break;
        default:
            soldier::Fade(a, state == 1 ? IdlePose : shootPose);
            moveDirection = Vector3::zero();
            break;
    }
    soldier::Move(characterController.get(), moveDirection, fallvelocity, Speed, GravityMult, isGrounded, dt);
}

bool EnemyOrg::GroundChecking() {
    return soldier::GroundChecking(gameObject(), characterController.get(), DistanceToGround);
}

}  // namespace quarry
