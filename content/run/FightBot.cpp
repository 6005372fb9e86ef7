#include "content/run/FightBot.h"

#include <cmath>
#include <string>

#include "content/fight/FightPlan.h"
#include "content/fight/RangeFight.h"
#include "content/fight/SoldierWaves.h"
#include "content/range/RangePlan.h"
#include "firearms/GenericShooter.h"
#include "infantry/EnemyHealth.h"
#include "infantry/EnemySpawner.h"
#include "infantry/camerarotate.h"
#include "infantry/playercontroller.h"
#include "infantry/playerrotate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/FrameInput.h"
#include "platform/physics/Physics.h"

namespace quarry {
namespace {

/// Degrees the bot turns the view per frame at most.
constexpr float kTurnStep = 4;
/// Where on a soldier the bot aims, above the root: the chest first, then what shows of it
/// over or under cover.
constexpr float kAimHeights[] = {1.0f, 1.3f, 1.6f, 1.75f};
/// Frames the sights must sit on the target before a shot.
constexpr int kSteadyFrames = 4;

float Flat(Vector3 a, Vector3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

bool PartOf(const GameObject* hit, const GameObject& root) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

/// True while a wave the player has woken still has soldiers to send.
bool AwakeWaveToCome() {
    for (const EnemySpawner* wave : FindObjectsOfType<EnemySpawner>())
        if (wave->OnActive && wave->toCome() > 0) return true;
    return false;
}

void Hold(FrameInput& frame, const char* button) { frame.injectedButtons[button] = true; }

}  // namespace

bool FightBot::face(FrameInput& frame, playercontroller& p, Vector3 point, bool pitch, float tolerance) {
    if (!p.rotatescript || !p.mycamera) return false;
    playerrotate& yaw = *p.rotatescript;
    const Vector3 d = point - p.mycamera->transform().position();
    const float wantYaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    // The look's own target heading, not the eased placement, so the turn never overshoots.
    const float yawError = Mathf::DeltaAngle(yaw.originalRotation.eulerAngles().y + yaw.rotationX, wantYaw);
    const bool aiming = frame.injectedButtons.count("Aim") > 0;
    const float sx = aiming ? yaw.aimSens : yaw.normalSens;
    if (sx > 0) frame.injectedAxes["Mouse X"] = Mathf::Clamp(yawError, -kTurnStep, kTurnStep) / sx;
    float pitchError = 0;
    camerarotate* look = p.recoilCamera ? p.recoilCamera->GetComponent<camerarotate>() : nullptr;
    if (look) {
        const float wantPitch = pitch ? std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg : 0;
        pitchError = wantPitch - look->rotationY;
        const float sy = aiming ? look->aimSens : look->normalSens;
        if (sy > 0) frame.injectedAxes["Mouse Y"] = Mathf::Clamp(pitchError, -kTurnStep, kTurnStep) / sy;
    }
    return std::abs(yawError) < tolerance && std::abs(pitchError) < tolerance;
}

bool FightBot::walkTo(FrameInput& frame, playercontroller& p, Vector3 point, float within) {
    if (Flat(p.transform().position(), point) < within) return true;
    Vector3 ahead = point;
    ahead.y = p.mycamera ? p.mycamera->transform().position().y : point.y;
    face(frame, p, ahead, false, 2);
    frame.injectedAxes["Vertical"] = 1;
    return false;
}

GameObject* FightBot::pickTarget(playercontroller& p) {
    const Vector3 eye = p.mycamera->transform().position();
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (const EnemyHealth* soldier : FindObjectsOfType<EnemyHealth>()) {
        if (soldier->dead()) continue;
        GameObject& root = soldier->gameObject();
        for (float height : kAimHeights) {
            const Vector3 point = root.transform().position() + Vector3{0, height, 0};
            const Vector3 way = point - eye;
            const float distance = way.magnitude();
            RaycastHit hit;
            if (!Physics::Raycast(eye, way / distance, hit, distance + 1, range_plan::kShotMask)) continue;
            if (!PartOf(hit.gameObject(), root)) continue;
            // The one already in the sights keeps them while it is in view.
            if (&root == target_.get()) {
                aimPoint_ = point;
                return &root;
            }
            if (!best || distance < bestDistance) {
                best = &root;
                bestDistance = distance;
                aimPoint_ = point;
            }
            break;
        }
    }
    return best;
}

void FightBot::Press(FrameInput& frame) {
    RangeFight* fight = RangeFight::Instance.get();
    if (!fight || fight->outcome() != RangeFight::Outcome::Fighting) return;
    playercontroller* p = fight->player.get();
    if (!p || p->gameObject().destroying() || !p->mycamera) return;
    GenericShooter* gun = fight->rifle.get();
    if (fight->soldiersKilled() != killedSeen_) {
        killedSeen_ = fight->soldiersKilled();
        Debug::Log("bot: a soldier is down, " + std::to_string(fight::SoldiersLeft()) + " left");
    }

    GameObject* target = pickTarget(*p);
    target_ = target;
    if (target) {
        Hold(frame, "Aim");
        steady_ = face(frame, *p, aimPoint_, true, 0.8f) && gun && gun->isaiming ? steady_ + 1 : 0;
        if (gun && gun->currentammo == 0 && !gun->isreloading) Hold(frame, "Reload");
        else if (steady_ > kSteadyFrames) Hold(frame, "Fire1");
        return;
    }
    steady_ = 0;
    // Between soldiers: a half-empty magazine is filled again.
    if (gun && gun->currentammo * 2 < range_plan::kRifleMagazine && gun->ammo > 0 && !gun->isreloading) {
        Hold(frame, "Reload");
        return;
    }
    const auto route = fight_plan::BotRoute();
    if (leg_ < route.size() && !arrived_) {
        if (!walkTo(frame, *p, route[leg_], 0.6f)) return;
        arrived_ = true;
    }
    if (AwakeWaveToCome()) return;  // wait here for the rest of the wave
    // On to the next point once the soldiers here are down, or when those left are out of
    // sight from here (the way round the cover is the route's).
    if (leg_ < route.size()) {
        ++leg_;
        arrived_ = false;
        if (leg_ < route.size()) Debug::Log("bot: moves on to point " + std::to_string(leg_ + 1));
        return;
    }
    // A soldier alive out of sight: go and find it.
    const EnemyHealth* nearest = nullptr;
    float nearestDistance = 0;
    for (const EnemyHealth* soldier : FindObjectsOfType<EnemyHealth>()) {
        if (soldier->dead()) continue;
        const float d = Flat(soldier->transform().position(), p->transform().position());
        if (!nearest || d < nearestDistance) {
            nearest = soldier;
            nearestDistance = d;
        }
    }
    if (nearest) {
        // Close and still unseen: it is behind something; step sideways round it.
        if (walkTo(frame, *p, nearest->transform().position(), 5)) frame.injectedAxes["Horizontal"] = 1;
        return;
    }
    // Past the route with a wave still asleep: go and wake it.
    const EnemySpawner* asleep = nullptr;
    for (const EnemySpawner* wave : FindObjectsOfType<EnemySpawner>())
        if (!wave->OnActive && wave->toCome() > 0 &&
            (!asleep || Flat(wave->transform().position(), p->transform().position()) <
                            Flat(asleep->transform().position(), p->transform().position())))
            asleep = wave;
    if (asleep) walkTo(frame, *p, asleep->transform().position(), 1);
}

}  // namespace quarry
