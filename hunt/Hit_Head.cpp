/*
 * Passes a head hit to the animal's damage component and then shows its effects.
 */
#include "hunt/Hit_Head.h"

#include "hunt/GUIManager.h"
#include "hunt/HitDamage.h"
#include "platform/physics/RaycastHit.h"

namespace quarry {

void Hit_Head::Start() {
    if (!damageManage) damageManage = FindDamageManager(RootObject);
}

void Hit_Head::OnHit(const RaycastHit& hit, RayBullet& bullet) {
    // Without a damage component nothing is counted, but the sound and decay still follow.
    if (DamageManager* target = damageManage.get()) {
        ApplyBulletDamage(*target, hit, bullet, DamageMult, Suffix);
        ++GUIManager::headShotCount;
    }
    PlayHitSound(hit.point);
    SpawnDecay(hit.point, DecayForward(bullet));
}

}  // namespace quarry
