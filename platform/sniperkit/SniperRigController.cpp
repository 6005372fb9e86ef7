#include "platform/sniperkit/SniperRigController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Noise.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace quarry {
namespace {

/// The share of the way to a target covered in `dt` at `rate` (1/s): frame-rate independent.
float Approach(float rate, float dt) { return rate > 0 && dt > 0 ? 1.0f - std::exp(-rate * dt) : 0.0f; }

/// A value the rifle wrote that is not a number would poison the view for good.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

/// Where a value that chases a target at `follow` (1/s) ends after `dt`, while the target
/// itself relaxes to 0 at `decay` (1/s). Solved exactly, so any frame rate gives the same path.
float ChaseDecaying(float value, float target, float follow, float decay, float dt) {
    if (dt <= 0) return value;
    follow = std::max(0.0f, follow);
    decay = std::max(0.0f, decay);
    const float ef = std::exp(-follow * dt), ed = std::exp(-decay * dt);
    if (std::fabs(follow - decay) < 1e-4f) return (value + follow * target * dt) * ef;
    const float c = follow * target / (follow - decay);
    return c * ed + (value - c) * ef;
}

/// Small downward speed kept while standing, so the controller keeps touching the ground.
constexpr float kGroundStick = 1.0f;

}  // namespace

void SniperRigController::Awake() {
    controller_ = GetComponent<CharacterController>();
    if (!cameraHolder) cameraHolder = transform().GetChild(kCameraHolderChild);
}

void SniperRigController::Start() {
    if (!controller_) controller_ = GetComponent<CharacterController>();
    if (!cameraHolder) cameraHolder = transform().GetChild(kCameraHolderChild);
    if (Transform* holder = cameraHolder.get()) {
        pitch_ = Mathf::Clamp(Mathf::DeltaAngle(0.0f, holder->localEulerAngles().x), minPitch, maxPitch);
    } else if (reported_.First("no holder")) {
        Debug::LogWarning(Concat("SniperRigController on '", gameObject().name, "': no camera holder (child ",
                                 kCameraHolderChild, "), the view cannot pitch"));
    }
    breath_ = Mathf::Clamp01(Finite(breathHoldTarget));
}

void SniperRigController::Update() {
    const float dt = Time::deltaTime();
    recoil = Finite(recoil);
    cameraRoll = Finite(cameraRoll);

    // The view chases the kick and the roll, while both targets relax back to rest.
    recoilPitch_ = ChaseDecaying(recoilPitch_, -recoil * recoilDegrees, viewResponse, recoilRecovery, dt);
    roll_ = ChaseDecaying(roll_, cameraRoll, viewResponse, rollRecovery, dt);
    recoil *= std::exp(-std::max(0.0f, recoilRecovery) * dt);
    cameraRoll *= std::exp(-std::max(0.0f, rollRecovery) * dt);
    if (std::fabs(recoil) < 1e-4f) recoil = 0;
    if (std::fabs(cameraRoll) < 1e-4f) cameraRoll = 0;

    // Sway: a slow noise path whose size follows the breath; it fades in and out with the aim.
    breath_ += (Mathf::Clamp01(Finite(breathHoldTarget)) - breath_) * Approach(breathResponse, dt);
    swayWeight_ += ((aimingSway ? 1.0f : 0.0f) - swayWeight_) * Approach(4.0f, dt);
    swayClock_ = std::fmod(swayClock_ + dt * swayFrequency, 256.0f);  // the noise repeats every 256
    const float amplitude = swayDegrees * Mathf::Lerp(heldBreathSway, 1.0f, breath_) * swayWeight_;
    swayPitch_ = (PerlinNoise(swayClock_, 0.37f) - 0.5f) * 2.0f * amplitude;
    swayYaw_ = (PerlinNoise(17.71f, swayClock_) - 0.5f) * 2.0f * amplitude;

    move(dt);
    applyView();
}

void SniperRigController::move(float dt) {
    const Vector2 axes = walk_;
    const bool jump = jumpQueued_;
    walk_ = {};
    jumpQueued_ = false;
    if (!canWalk || dt <= 0) return;
    CharacterController* cc = controller_.get();
    if (!cc) {
        if ((axes.sqrMagnitude() > 0 || jump) && reported_.First("no controller"))
            Debug::LogWarning(Concat("SniperRigController on '", gameObject().name,
                                     "': no CharacterController, the rig cannot walk"));
        return;
    }
    Vector3 forward = transform().forward();
    Vector3 right = transform().right();
    forward.y = 0;
    right.y = 0;
    forward = forward.normalized();
    right = right.normalized();
    Vector2 a = axes.sqrMagnitude() > 1.0f ? axes.normalized() : axes;
    Vector3 horizontal = (right * a.x + forward * a.y) * (walkSpeed * runBoost_);

    const bool grounded = cc->isGrounded();
    if (grounded && verticalSpeed_ < 0) verticalSpeed_ = -kGroundStick;
    if (jump && grounded) verticalSpeed_ = jumpSpeed;
    verticalSpeed_ -= gravity * dt;
    cc->Move((horizontal + Vector3::up() * verticalSpeed_) * dt);
    if (cc->isGrounded() && verticalSpeed_ < -kGroundStick) verticalSpeed_ = -kGroundStick;
}

void SniperRigController::applyView() {
    Transform* holder = cameraHolder.get();
    if (!holder || holder == &transform()) return;
    holder->SetLocalRotation(Quaternion::Euler(pitch_ + recoilPitch_ + swayPitch_, swayYaw_, roll_));
}

void SniperRigController::Look(Vector2 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    const float aimed = aimingSway && std::isfinite(zoomedLookFactor) ? zoomedLookFactor : 1.0f;
    const float yaw = delta.x * lookSpeed * sensitivityX * aimed;
    if (yaw != 0) transform().Rotate(Vector3::up(), yaw, Space::World);
    pitch_ = Mathf::Clamp(pitch_ - delta.y * lookSpeed * sensitivityY * aimed, minPitch, maxPitch);
    applyView();
}

void SniperRigController::Walk(Vector2 axes) {
    if (!std::isfinite(axes.x) || !std::isfinite(axes.y)) return;
    walk_ = axes;
}

void SniperRigController::Jump() { jumpQueued_ = true; }

void SniperRigController::SetRunBoost(float boost) {
    if (std::isfinite(boost) && boost >= 0) runBoost_ = boost;
}

void SniperRigController::SetGunView(bool visible) {
    if (Camera* cam = gunViewCamera.get()) {
        if (cam->enabled() != visible) cam->SetEnabled(visible);
        return;
    }
    if (reported_.First("no gun view"))
        Debug::LogWarning(Concat("SniperRigController on '", gameObject().name,
                                 "': no gun-view camera set, the rifle view cannot be switched"));
}

bool SniperRigController::gunViewVisible() const {
    const Camera* cam = gunViewCamera.get();
    return cam && cam->enabled();
}

bool SniperRigController::isGrounded() const {
    const CharacterController* cc = controller_.get();
    return cc && cc->isGrounded();
}

}  // namespace quarry
