/*
 * Filters the hits reported for a bullet and lets the first one that passes use up its single
 * scoring chance. Startle zones are handled on the way and cost nothing. A scoring hit goes first
 * to PointsManager and then to the reaction on the animal's root object.
 */
#include "hunt/HuntBulletRules.h"

#include "hunt/DeerMovement.h"
#include "hunt/PointsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sniperkit/HitReaction.h"
#include "platform/physics/Collider.h"

namespace quarry {

namespace {

enum class Zone { None, Head, Body, Leg };

// The match is exact and case-sensitive, so "Head" would give None.
Zone zoneOf(const std::string& tag) {
    if (tag == "head") return Zone::Head;
    if (tag == "body") return Zone::Body;
    if (tag == "FrontLeg" || tag == "BackLeg") return Zone::Leg;
    return Zone::None;
}

}  // namespace

void HuntBulletRules::Awake() {
    if (RayBullet* bullet = GetComponent<RayBullet>())
        bullet->passThroughLayers |= 1 << kPassThroughLayer;
    else
        Debug::LogError(Concat("HuntBulletRules on '", name(), "': no RayBullet beside it"));
}

void HuntBulletRules::OnBulletHits(RayBullet& bullet, std::span<const RaycastHit> hits) {
    for (const RaycastHit& hit : hits) {
        Collider* collider = hit.collider;
        if (!collider) continue;
        GameObject& struck = collider->gameObject();
        if (bullet.IgnoresTag(struck.tag)) continue;
        // Tested before the direction and the spent flag, so a zone startles at any angle, even
        // after the scoring chance is gone.
        if (struck.CompareTag("stg")) {
            // A bullet through the startle zone sends the animal running for good.
            if (DeerMovement* animal = struck.GetComponentInParent<DeerMovement>()) animal->running = true;
            continue;
        }
        if (&struck == &bullet.gameObject() || bullet.HasStruck(collider)) continue;
        Vector3 towards = (hit.point - bullet.firingPoint).normalized();
        // For a unit firing direction 0.5 means 60 degrees: a hit 45 degrees off gives about 0.71
        // and counts, one 70 degrees off gives about 0.34 and is skipped.
        if (Vector3::Dot(towards, bullet.firingDirection) <= kMinCosine) continue;
        if (struck.layer == kPassThroughLayer) continue;
        if (spent_) continue;  // later hits still startle, never score

        // The first real hit decides, whatever it is.
        spent_ = true;
        Zone zone = zoneOf(struck.tag);
        // The chance is already used here, so an animal behind a struck object without a zone tag
        // is not scored.
        if (zone == Zone::None) continue;
        GameObject& animal = struck.transform().root().gameObject();
        if (PointsManager* points = PointsManager::Instance.get()) {
            switch (zone) {
                case Zone::Head: points->HeadShootPoints(animal.name); break;
                case Zone::Body: points->BodyShootPoints(animal.name); break;
                case Zone::Leg: points->LegShootPoints(animal.name); break;
                case Zone::None: break;
            }
        } else {
            Debug::LogError("HuntBulletRules: no PointsManager in the scene; the hit is not scored");
        }
        // Runs even when no PointsManager was found, so a missing score does not stop the
        // reaction.
        if (HitReaction* reaction = animal.GetComponent<HitReaction>())
            reaction->OnHit(hit, bullet);
        else
            Debug::LogError(Concat("HuntBulletRules: '", animal.name, "' has no hit reaction"));
    }
}

}  // namespace quarry
