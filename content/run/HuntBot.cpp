#include "content/run/HuntBot.h"

#include <algorithm>
#include <cmath>

#include "hunt/DeerMovement.h"
#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/TextTyper.h"
#include "platform/core/Engine.h"
#include "platform/input/FrameInput.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace quarry {
namespace {

/// Degrees the bot may turn the view per second: quick, but a hand could do it.
constexpr float kTurnSpeed = 240.0f;
/// Muzzle speed the bot leads its target with (the rifle bullet's default).
constexpr float kBulletSpeed = 800.0f;

/// Signed yaw (about the world up) and pitch (up positive) of a direction, in degrees.
void Angles(Vector3 d, float& yaw, float& pitch) {
    yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    pitch = std::atan2(d.y, flat) * Mathf::Rad2Deg;
}

/// Where to aim on an animal: its "body" zone, else its centre.
Vector3 AimPoint(GameObject& animal) {
    for (Collider* c : animal.GetComponentsInChildren<Collider>())
        if (c->gameObject().CompareTag("body")) return c->bounds().center;
    return animal.transform().position() + Vector3{0, 0.8f, 0};
}

/// True when the first thing a ray from the camera meets is part of `animal`.
bool InClearView(Vector3 from, Vector3 to, GameObject& animal) {
    RaycastHit hit;
    Vector3 d = to - from;
    if (!Physics::Raycast(from, d.normalized(), hit, d.magnitude() + 2.0f)) return false;
    return hit.transform && hit.transform->IsChildOf(animal.transform());
}

}  // namespace

void HuntBot::clickWidget(FrameInput& frame, GameObject& widget) {
    RectTransform* rt = widget.GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    pointerAt_ = r.center();
    pointerHeld_ = 2;  // pressed this frame and the next, released on the third
    frame.mousePosition = pointerAt_;
}

void HuntBot::Press(FrameInput& frame) {
    if (pointerHeld_ > 0) {
        frame.mousePosition = pointerAt_;
        frame.SetKey(KeyCode::Mouse0, --pointerHeld_ > 0);
        return;
    }
    if (pointerHeld_ == 0) frame.mousePosition = pointerAt_;

    TextTyper* briefing = FindObjectOfType<TextTyper>();
    if (!TextTyper::chkTrue) {
        if (briefing && briefing->button && briefing->button->activeInHierarchy() && !briefingClosed_) {
            clickWidget(frame, *briefing->button);
            frame.SetKey(KeyCode::Mouse0, true);
            briefingClosed_ = true;
        }
        return;
    }
    hunt(frame);
}

void HuntBot::hunt(FrameInput& frame) {
    if (Gun::isSlowMoTrue) return;  // the kill shot is flying: watch
    GameManager* manager = GameManager::Instance.get();
    if (!manager || !manager->finalSniper) return;
    Transform* holder = manager->finalSniper->transform().GetChild(2);
    Transform* gunObject = holder ? holder->GetChild(2) : nullptr;
    Gun* gun = gunObject ? gunObject->gameObject().GetComponent<Gun>() : nullptr;
    SniperRigController* motor = manager->finalSniper->GetComponentInChildren<SniperRigController>();
    if (!gun || !gun->NormalCamera || !motor) return;
    Transform& eye = gun->NormalCamera->transform();

    // Pick the animal nearest the crosshair among those in clear view; keep it until it dies.
    GameObject* target = target_.get();
    if (!target || !target->activeInHierarchy()) {
        target = nullptr;
        haveLastPos_ = false;
        float best = 1e9f;
        for (DeerMovement* animal : FindObjectsOfType<DeerMovement>()) {
            GameObject& go = animal->gameObject();
            Vector3 p = AimPoint(go);
            float angle = Vector3::Angle(eye.forward(), p - eye.position());
            if (!InClearView(eye.position(), p, go)) angle += 180.0f;
            if (angle < best) {
                best = angle;
                target = &go;
            }
        }
        target_ = target;
        settleFrames_ = 0;
    }
    if (!target) return;

    // Lead the target by its motion over the bullet's flight.
    Vector3 aim = AimPoint(*target);
    Vector3 velocity{};
    float dt = Time::unscaledDeltaTime() > 0 ? Time::deltaTime() : 0;
    if (haveLastPos_ && dt > 0) velocity = (aim - lastTargetPos_) / dt;
    lastTargetPos_ = aim;
    haveLastPos_ = true;
    float distance = (aim - eye.position()).magnitude();
    // Lead a moving target, except the last one: the kill shot stops it where it stands.
    if (GameManager::deers > 1) aim += velocity * (distance / kBulletSpeed);

    float wantYaw, wantPitch, haveYaw, havePitch;
    Angles(aim - eye.position(), wantYaw, wantPitch);
    Angles(eye.forward(), haveYaw, havePitch);
    float yawError = Mathf::DeltaAngle(haveYaw, wantYaw);
    float pitchError = wantPitch - havePitch;
    float maxStep = kTurnSpeed * Time::unscaledDeltaTime();
    float yawStep = Mathf::Clamp(yawError, -maxStep, maxStep);
    float pitchStep = Mathf::Clamp(pitchError, -maxStep, maxStep);
    const float aimed = motor->aimingSway ? SniperRigController::zoomedLookFactor : 1.0f;
    float perUnitX = motor->lookSpeed * motor->sensitivityX * aimed;
    float perUnitY = motor->lookSpeed * motor->sensitivityY * aimed;
    if (perUnitX > 0) frame.injectedAxes["Mouse X"] = yawStep / perUnitX;
    if (perUnitY > 0) frame.injectedAxes["Mouse Y"] = pitchStep / perUnitY;

    float error = std::sqrt(yawError * yawError + pitchError * pitchError);
    // The body zone seen from here spans about this many degrees.
    float tolerance = std::max(0.05f, std::atan2(0.2f, distance) * Mathf::Rad2Deg);
    if (zoomCooldown_ > 0) --zoomCooldown_;
    if (!gun->Zooming && error < 4.0f && zoomCooldown_ == 0) {
        frame.injectedButtons["Fire2"] = true;
        zoomCooldown_ = 20;
        return;
    }
    settleFrames_ = error < tolerance ? settleFrames_ + 1 : 0;
    bool ready = gun->gunState == Gun::kReady && gun->AmmoIn > 0;
    if (ready && settleFrames_ >= 2 && (Gun::Animal || GameManager::deers > 1)) frame.injectedButtons["Fire1"] = true;
}

}  // namespace quarry
