/*
 * Casts rays from this object and turns hits into effects. Shots and melee strikes push the struck
 * body, send "Damage" and then leave a mark; the probe only sends damage and records whether it
 * hit. Shots take their numbers from the fields that SetTuning fills, the other two use fixed
 * constants, and all share one layer mask. The order matters: a damage receiver may remove the
 * struck object, so the push comes before the message and the mark follows a check that the object
 * is still there.
 */
#include "firearms/raycastfire.h"

#include "firearms/ClonePool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

// Takes effect from the next shot ray; the ray count and the layer mask keep their values.
void raycastfire::SetTuning(float inaccuracyIn, float damageIn, float rangeIn, float forceIn) {
    inaccuracy = inaccuracyIn;
    damage = damageIn;
    range = rangeIn;
    force = forceIn;
}

// The two offsets are drawn independently, so rays fill a square, not a circle: with spread 0.1 a
// corner ray is off by about 0.14, roughly 8 degrees.
Vector3 raycastfire::spreadDirection(float spread) const {
    const Transform& t = transform();
    const float a = Random::Range(-spread, spread);
    const float b = Random::Range(-spread, spread);
    return (t.forward() + t.up() * a + t.right() * b).normalized();
}

const TemplateRef* raycastfire::impactFor(const GameObject& struck) const {
    if (struck.CompareTag("Untagged")) return &impactnormal;
    if (struck.CompareTag("concrete")) return &impactconcrete;
    if (struck.CompareTag("dirt")) return &impactdirt;
    if (struck.CompareTag("nodecal")) return &impactnodecal;
    if (struck.CompareTag("metal")) return &impactmetal;
    if (struck.CompareTag("wood")) return &impactwood;
    if (struck.CompareTag("water")) return &impactwater;
    if (struck.CompareTag("glass")) return &impactglass;
    if (struck.CompareTag("flesh")) return &impactblood;
    return nullptr;
}

void raycastfire::leaveMark(const TemplateRef& mark, const RaycastHit& hit, GameObject& struck) {
    if (!mark) return;  // a template the scene left out: the hit still counted
    Quaternion onSurface = Quaternion::FromToRotation(Vector3::up(), hit.normal);
    // A turn about the surface normal so that marks do not all line up.
    const int r = Random::Range(-90, 90);
    // The turn multiplies from the right, so it acts about the mark's own up axis before the tilt;
    // the other way round it would swing the mark off the surface.
    onSurface = onSurface * Quaternion::AngleAxis(static_cast<float>(r), Vector3::up());
    ClonePool::Spawn(mark, hit.point, onSurface, &struck.transform(), kMarksPerKind);
}

void raycastfire::fire() {
    for (int i = 0; i < projectilecount; ++i) firebullet();
}

void raycastfire::firebullet() {
    const Vector3 forward = transform().forward();
    const Vector3 direction = spreadDirection(inaccuracy);
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), direction, hit, range, mask)) return;
    GameObject* struck = hit.gameObject();
    if (!struck) return;
    if (hit.rigidbody) hit.rigidbody->AddForceAtPosition(forward * force, hit.point, ForceMode::Force);
    // The raw pointer cannot tell that the object has gone; this reference can.
    Ref<GameObject> keep(*struck);
    struck->SendMessageUpwards("Damage", damage);
    // A receiver may have removed what was struck; the mark then has nothing to sit on.
    if (!keep || keep->destroying()) return;
    if (const TemplateRef* mark = impactFor(*struck)) leaveMark(*mark, hit, *struck);
}

void raycastfire::fireMelee() {
    const Vector3 forward = transform().forward();
    const Vector3 direction = spreadDirection(kMeleeSpread);
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), direction, hit, kMeleeRange, mask)) return;
    GameObject* struck = hit.gameObject();
    if (!struck) return;
    if (hit.rigidbody) hit.rigidbody->AddForceAtPosition(forward * kMeleeForce, hit.point, ForceMode::Force);
    Ref<GameObject> keep(*struck);
    struck->SendMessageUpwards("Damage", kMeleeDamage);
    if (!keep || keep->destroying()) return;
    // Bypasses impactFor, so a tag outside its table still gets impactmelee.
    leaveMark(struck->CompareTag("flesh") ? impactblood : impactmelee, hit, *struck);
}

// Expects one call per frame: damage is scaled by frame time, so a 0.02 s frame sends 50 × 0.02 =
// 1.
void raycastfire::damageovertime() {
    RaycastHit hit;
    if (Physics::Raycast(transform().position(), transform().forward(), hit, kProbeRange, mask)) {
        if (GameObject* struck = hit.gameObject())
            struck->SendMessageUpwards("Damage", kProbeDamagePerSecond * Time::deltaTime());
        damageovertimehit = true;
    } else {
        damageovertimehit = false;
    }
}

}  // namespace quarry
