/*
 * Flies the slow bullet and settles how its flight ends. The forward probe detaches the camera
 * through camerSlowMo, a collision settles the hit, and the end of the camera clip reaches
 * AnimationFunction or, once the bullet is gone, EndOfFlight directly. Update polls the static
 * flags of camerSlowMo to release parts. A scenery hit is remembered in flightEndedOnScenery, so a
 * clip that finishes later leaves the restored clock alone.
 */
#include "hunt/bulletRotation.h"

#include "hunt/DamageManager.h"
#include "hunt/Gun.h"
#include "hunt/PointsManager.h"
#include "hunt/camerSlowMo.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

namespace {

constexpr int kModelChild = 0;
constexpr int kCameraRigChild = 2;
constexpr float kDestDelay = 0.25f;
constexpr float kDelay1Delay = 0.65f;
constexpr float kDelayDelay = 0.2f;
constexpr float kRemoveAfterDelay = 2;

}  // namespace

void bulletRotation::reportOnce(std::string_view kind, const std::string& message) {
    reported_.Error(kind, "bulletRotation on '" + gameObject().name + "': " + message);
}

void bulletRotation::Awake() {
    insctance = *this;
    // Static, so it still holds the previous bullet's outcome; left true, it would make
    // EndOfFlight skip this bullet's aftermath.
    flightEndedOnScenery = false;
    Transform* model = transform().GetChild(kModelChild);
    bullet = model ? &model->gameObject() : nullptr;
    MycameraPos = transform().GetChild(kCameraRigChild);
    rigid = GetComponent<Rigidbody>();
    if (!rigid) reportOnce("no rigid body", "no rigid body, so the bullet cannot fly");
    if (!MycameraPos) reportOnce("no camera rig", "no camera rig at child 2");
}

void bulletRotation::FixedUpdate() {
    Vector3 heading = transform().forward();
    if (rigid) rigid->AddForce(heading * kForwardForce, ForceMode::Force);
    RaycastHit hit;
    // The latch is set on the first thing the 2-unit probe meets, scenery included, so each bullet
    // detaches the camera once.
    if (!once && Physics::Raycast(transform().position(), heading, hit, kProbeLength)) {
        once = true;
        SomeTrigger();
    }
}

void bulletRotation::Update() {
    if (camerSlowMo::firstbool && bulletpart1) bulletpart1->SetParent(nullptr, true);
    if (camerSlowMo::secondbool && bulletpart2) bulletpart2->SetParent(nullptr, true);
    if (Gun::Animal) animalForDist = Gun::Animal->transform();
    if (playerForDist && animalForDist &&
        Vector3::Distance(playerForDist->position(), animalForDist->position()) <= kCloseApproach)
        gameObject().SendMessageUpwards(DoHitMethodName);
    // A fixed angle per frame, independent of the time scale: 36 frames make a full turn even in
    // slow motion.
    if (bullet) bullet->transform().Rotate(Vector3(0, 0, kSpinPerFrame), Space::Self);
}

void bulletRotation::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider) return;
    GameObject& struck = collision.collider->gameObject();
    const std::string& tag = struck.tag;

    // The tag only chooses the score, both leg tags sharing one; the kill below is the same for
    // each zone.
    if (tag == "head" || tag == "body" || tag == "FrontLeg" || tag == "BackLeg") {
        if (PointsManager* points = PointsManager::Instance.get()) {
            if (tag == "head") points->HeadShootPoints("");
            else if (tag == "body") points->BodyShootPoints("");
            else points->LegShootPoints("");
        } else {
            reportOnce("no scoring", "no scoring component (PointsManager) in the scene; the hit is not scored");
        }
        // The collider belongs to a body part, while DamageManager is looked up on the topmost
        // object of its hierarchy.
        GameObject& root = struck.transform().root().gameObject();
        if (auto* damage = root.GetComponent<DamageManager>()) damage->hp = 0;
        else
            reportOnce("no DamageManager", "the struck animal '" + root.name + "' has no DamageManager and cannot be killed");
        struck.SendMessageUpwards(DoHitMethodName);
        if (blood) Instantiate(*blood, transform().position(), Quaternion::identity());
        Destroy(gameObject());
        DestSlowMotion();
    }
    if (tag == "Finish") {
        Gun::isSlowMoTrue = false;
        Gun::EndSlowMobullet = false;
        // A flight that ends on scenery hands the clock back at once: nothing else would,
        // and a suspended clock would freeze the next kill shot at time scale 0.
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(Gun::kNormalFixedStep);
        flightEndedOnScenery = true;
        Destroy(gameObject());
    }
}

void bulletRotation::SomeTrigger() { camerSlowMo::uni(); }

void bulletRotation::unparenntbullet() {
    if (bulletpart1) bulletpart1->SetParent(nullptr, true);
    bulletpart1Attached = false;
    bulletpart2Next = true;
}

void bulletRotation::unparenntbullet2() {
    if (bulletpart2) bulletpart2->SetParent(nullptr, true);
}

void bulletRotation::DestSlowMotion() {
    Invoke("dest", kDestDelay);
    Gun::EndSlowMobullet = false;
    Time::SetTimeScale(kImpactScale);
}

void bulletRotation::dest() { Destroy(gameObject()); }

// The clip player is stopped before the scenery check, so it is disabled in either case. After an
// impact at time scale 0.4 the scale becomes 0.5 and the fixed step 0.5 * 0.03 = 0.015; from a
// scale above 1 it becomes 1 with a step of 0.03.
bool bulletRotation::EndOfFlight(Animation* cameraPlayer) {
    if (cameraPlayer) cameraPlayer->SetEnabled(false);
    if (flightEndedOnScenery) return false;
    Gun::EndSlowMobullet = true;
    float scale = Time::timeScale() > 1 ? 1.0f : kFlightEndScale;
    Time::SetTimeScale(scale);
    Time::SetFixedDeltaTime(scale * kFlightEndStepPerScale);
    return true;
}

void bulletRotation::AnimationFunction() {
    Animation* player = MycameraPos ? MycameraPos->gameObject().GetComponent<Animation>() : nullptr;
    // The return to normal time is scheduled only when EndOfFlight changed the clock; after a
    // scenery hit it was already given back.
    if (EndOfFlight(player)) Invoke("Delay1", kDelay1Delay);
}

void bulletRotation::Delay1() { Invoke("Delay", kDelayDelay); }

void bulletRotation::Delay() {
    Time::SetTimeScale(1);
    Destroy(gameObject(), kRemoveAfterDelay);
}

}  // namespace quarry
