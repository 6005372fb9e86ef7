#pragma once
// The damage caster of every ray-cast weapon: a shot of spread rays, a short melee ray and
// a short continuous-damage probe, all from this object along its own forward axis. A ray
// that strikes sends "Damage" (float) to the struck object and its ancestors; shot rays and
// melee strikes also push the struck body and leave a mark chosen by the struck object's tag.
#include <memory>

#include "infantry/DamageCaster.h"
#include "platform/core/Template.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace quarry {

class GameObject;
struct RaycastHit;

class raycastfire final : public DamageCaster {
public:
    static void DeclareOperations(Operations<raycastfire>& ops) {
        ops.add("fire", &raycastfire::fire);
        ops.add("firebullet", &raycastfire::firebullet);
        ops.add("fireMelee", &raycastfire::fireMelee);
        ops.add("damageovertime", &raycastfire::damageovertime);
    }

    /// Marks of one kind kept at once; the oldest moves to a new hit beyond that.
    static constexpr int kMarksPerKind = 32;
    /// Reach (scene units), damage and push of a melee strike; spread of its ray.
    static constexpr float kMeleeRange = 3, kMeleeDamage = 50, kMeleeForce = 500, kMeleeSpread = 0.1f;
    /// Reach (scene units) and damage per second of the continuous-damage probe.
    static constexpr float kProbeRange = 2, kProbeDamagePerSecond = 50;

    /// Push given to a struck body by each shot ray, along the unspread forward axis (force units).
    float force = 500;
    /// Sent with "Damage" by each shot ray.
    float damage = 50;
    /// Longest shot ray (scene units).
    float range = 100;
    /// Layers every ray of this caster can strike.
    LayerMask mask = Physics::kDefaultRaycastLayers;
    /// Rays per shot; 0 or less fires nothing.
    int projectilecount = 1;
    /// Spread of a shot ray: an offset of up to this much along up and right on the unit forward vector.
    float inaccuracy = 0.1f;
    /// Marks by surface tag: "flesh", "Untagged", "concrete", "dirt", "wood", "water", "metal",
    /// "glass", a melee strike on anything but flesh, "nodecal".
    TemplateRef impactblood, impactnormal, impactconcrete, impactdirt, impactwood, impactwater, impactmetal,
        impactglass, impactmelee, impactnodecal;
    /// The latest continuous-damage probe struck something.
    bool damageovertimehit = false;

    /// All rays of one shot (`projectilecount`, read afresh before each ray).
    void fire();
    /// One spread ray with the tuning fields.
    void firebullet();
    /// One short ray with fixed reach, damage and push; always leaves a mark.
    void fireMelee() override;
    /// A straight 2-unit probe: 50 damage per second of contact, no push, no mark.
    void damageovertime();

    void SetTuning(float inaccuracy, float damage, float range, float force) override;

    /// The mark for a surface tag, or null for a tag outside the table.
    const TemplateRef* impactFor(const GameObject& struck) const;

private:
    /// Direction of a ray with spread `spread`: forward + up × a + right × b, normalised.
    Vector3 spreadDirection(float spread) const;
    void leaveMark(const TemplateRef& mark, const RaycastHit& hit, GameObject& struck);
};

}  // namespace quarry
