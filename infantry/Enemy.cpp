/*
 * Runs a soldier frame by frame: Update measures the distance to the player, latches a mode and
 * hands the frame to attack, standAndFire or wander. The two firing modes turn the body with
 * faceLook before anything is shot, because hits are decided by a ray from the muzzle, and then
 * share aimAndMaybeFire, whose single timer paces the shots. Without a player the soldier stands
 * idle and no mode runs.
 */
#include "infantry/Enemy.h"

#include "infantry/SelfDamage.h"
#include "infantry/SoldierMotion.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {

namespace {
// Units between the distance that stops a chase and the one that resumes it.
constexpr float kHysteresis = 2;
// Speed of an attacking soldier.
constexpr float kAttackSpeed = 2.5f;
// Random wander destinations: whole numbers in [-500, 500) on x and z.
constexpr int kWanderHalfSpan = 500;
// Frames before the next destination: [100, 500).
constexpr int kThinkMin = 100, kThinkMax = 500;

bool IsPlayerPart(const GameObject* go) { return go && (go->CompareTag("Player") || go->CompareTag("MainCamera")); }
}  // namespace

Animation* Enemy::animation() const { return animation_.get(); }

void Enemy::Start() {
    if (!Myself) Myself = gameObject();
    characterController = GetComponent<CharacterController>();
    animation_ = Myself->GetComponent<Animation>();
    if (Animation* a = animation()) a->PlayQueued(IdlePose);
    // A full interval must pass before the first shot, and it runs down only while aiming.
    timer = shootTime;
    playerTarget = GameObject::FindWithTag("Player");
    if (GameObject* player = playerTarget.get()) {
        if (Transform* first = player->transform().GetChild(0)) lookobj = first->gameObject();
    } else {
        Debug::LogWarning(Concat("Enemy on '", gameObject().name, "': no object tagged \"Player\"; it stands"));
    }
    if (GameObject* fixed = sTargetPosition.get()) {
        targetPosition = fixed->transform().position();
        // The soldier walks to the fixed destination even without MoveAndShoot, since wander then
        // never redraws state.
        state = 0;
    }
}

void Enemy::Update() {
    const float dt = Time::deltaTime();
    GameObject* player = playerTarget.get();
    if (!player) {
        // No player (none in the scene, or it has died): stand where it is.
        hideFlash();
        soldier::Fade(animation(), IdlePose);
        moveDirection = Vector3::zero();
        isGrounded = GroundChecking();
        soldier::Move(characterController.get(), moveDirection, fallvelocity, Speed, GravityMult, isGrounded, dt);
        return;
    }
    const float d = (player->transform().position() - transform().position()).magnitude();

    // 1. Mode latches: neither flag is ever cleared.
    if (d <= chaseDistance && MoveAndShoot && !ShootOnSight)
        Attack = true;
    else if (d <= shootOnSightDist)
        ShootOnSight = true;

    // Attack comes first because a chasing soldier can latch both: with the default distances, a
    // player who retreats to 22 is outside 20 but within 25, which sets ShootOnSight, and the
    // chase still goes on.
    if (Attack)
        attack(d, dt);
    else if (ShootOnSight)
        standAndFire(dt);
    else
        wander(dt);
}

void Enemy::attack(float d, float dt) {
    targetPosition = playerTarget->transform().position();
    // Between the two limits state is kept, so the soldier does not flicker between running and
    // aiming: with shootDistance 10 it stops at 10, stays put at 11 and runs again beyond 12.
    if (d <= shootDistance)
        state = 1;
    else if (d > shootDistance + kHysteresis)
        state = 0;
    isGrounded = GroundChecking();
    faceLook();
    if (state == 0) {
        soldier::Fade(animation(), chasePose);
        moveDirection = soldier::Steer(moveDirection, transform().position(), targetPosition, Slip, dt);
        // Lets the aim pose start again at the next stop.
        once = false;
    } else {
        aimAndMaybeFire(once, dt);
        moveDirection = Vector3::zero();
    }
    Speed = kAttackSpeed;
    soldier::Move(characterController.get(), moveDirection, fallvelocity, Speed, GravityMult, isGrounded, dt);
}

void Enemy::standAndFire(float dt) {
    isGrounded = GroundChecking();
    faceLook();
    // The shot timer stands still while the ray misses the player, so breaking the line of sight
    // delays the next shot.
    if (!muzzleRayOnPlayer()) return;
    aimAndMaybeFire(once1, dt);
    moveDirection = Vector3::zero();
}

void Enemy::wander(float dt) {
    if (!sTargetPosition) {
        // A draw of 100 is counted down over the next 100 frames, and the frame after that draws
        // again; the pace thus follows the frame rate.
        if (timethink < 1) {
            const int x = Random::Range(-kWanderHalfSpan, kWanderHalfSpan);
            const int z = Random::Range(-kWanderHalfSpan, kWanderHalfSpan);
            targetPosition = {static_cast<float>(x), 0, static_cast<float>(z)};
            timethink = Random::Range(kThinkMin, kThinkMax);
            state = MoveAndShoot ? Random::Range(0, 2) : 1;
        } else {
            timethink -= 1;
        }
    }
    isGrounded = GroundChecking();
    targetPosition.y = transform().position().y;
    soldier::TurnTowards(gameObject(), targetPosition, dt);
    if (state == 0) {
        soldier::Fade(animation(), RunPose);
        moveDirection = soldier::Steer(moveDirection, transform().position(), targetPosition, Slip, dt);
    } else {
        soldier::Fade(animation(), IdlePose);
        moveDirection = Vector3::zero();
    }
    soldier::Move(characterController.get(), moveDirection, fallvelocity, Speed, GravityMult, isGrounded, dt);
}

void Enemy::aimAndMaybeFire(bool& started, float dt) {
    timer -= dt;
    hideFlash();
    if (!started) {
        soldier::Fade(animation(), aimPose);
        started = true;
    }
    if (timer <= 0) fire();
}

void Enemy::fire() {
    // The interval restarts in full; time past zero is dropped, so at most one shot falls in a
    // frame.
    timer = shootTime;
    if (MeshRenderer* flash = muzzleFlash.get()) flash->SetEnabled(true);
    soldier::Fade(animation(), shootPose);
    // Shots count whether or not they strike; hits count even when the player has no SelfDamage to
    // take them.
    ++shots_;
    if (!muzzleRayOnPlayer()) return;
    ++hits_;
    GameObject* player = playerTarget.get();
    if (SelfDamage* display = player ? player->GetComponent<SelfDamage>() : nullptr)
        display->Damage(playerDamage);
    else if (reported_.First("no display"))
        Debug::LogError(Concat("Enemy on '", gameObject().name, "': the player has no SelfDamage; its hits do nothing"));
}

bool Enemy::muzzleRayOnPlayer() const {
    const Transform& muzzle = muzzlePoint ? muzzlePoint->transform() : transform();
    RaycastHit hit;
    if (!Physics::Raycast(muzzle.position(), muzzle.forward(), hit, bulletRange, Physics::kAllLayers)) return false;
    // The struck object itself must carry one of the tags; its parents are not looked at.
    return IsPlayerPart(hit.gameObject());
}

void Enemy::faceLook() {
    const GameObject* look = lookobj ? lookobj.get() : playerTarget.get();
    if (!look) return;
    // Faced as seen from the muzzle, so the shot ray, which runs along the body's
    // forward axis from the muzzle, runs at what the body faces.
    const Vector3 from = muzzlePoint ? muzzlePoint->transform().position() : transform().position();
    const Vector3 way = look->transform().position() - from;
    // The turn includes pitch, so the ray can reach a target above or below; a zero vector has no
    // direction to face.
    if (way.sqrMagnitude() > 0) transform().SetRotation(Quaternion::LookRotation(way.normalized()));
}

void Enemy::hideFlash() {
    if (MeshRenderer* flash = muzzleFlash.get()) flash->SetEnabled(false);
}

bool Enemy::GroundChecking() {
    return soldier::GroundChecking(gameObject(), characterController.get(), DistanceToGround);
}

}  // namespace quarry
