/*
 * Turns a bullet's hit into one damage call on an animal, and looks up the component that receives
 * it.
 */
#include "hunt/HitDamage.h"

#include "hunt/DamageManager.h"
#include "platform/core/GameObject.h"
#include "platform/sniperkit/RayBullet.h"
#include "platform/physics/RaycastHit.h"

namespace quarry {

DamageManager* FindDamageManager(const Ref<GameObject>& root) {
    GameObject* go = root.get();
    return go ? go->GetComponent<DamageManager>() : nullptr;
}

void ApplyBulletDamage(DamageManager& target, const RaycastHit& hit, const RayBullet& bullet, float damageMult,
                       int suffix) {
    // The cast drops the fraction after multiplying: 25 damage at 0.5 gives 12.5 and is passed on
    // as 12.
    int damage = static_cast<int>(damageMult * static_cast<float>(bullet.damage));
    Vector3 velocity = bullet.direction * static_cast<float>(bullet.hitForce);
    target.ApplyDamage(damage, velocity, Vector3::Distance(bullet.firingPoint, hit.point), suffix);
}

}  // namespace quarry
