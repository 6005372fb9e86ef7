#include "hunt/Hit_Body.h"

#include "hunt/GUIManager.h"
#include "hunt/HitDamage.h"
#include "platform/core/Engine.h"
#include "platform/sniperkit/RayBullet.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace quarry {

void Hit_Body::Start() {
    if (!damageManage) damageManage = FindDamageManager(RootObject);
}

void Hit_Body::OnHit(const RaycastHit& hit, RayBullet& bullet) {
    if (!OnlyOnce) return;
    if (DamageManager* target = damageManage.get()) ApplyBulletDamage(*target, hit, bullet, DamageMult, Suffix);
    PlayHitSound(hit.point);
    SpawnDecay(hit.point, DecayForward(bullet));

    if (!once && hit.collider) {
        const std::string& zone = hit.collider->tag();
        const TemplateRef* popup = nullptr;
        if (zone == "head") {
            popup = &headShotCanvas;
            ++GUIManager::headShotCount;
        } else if (zone == "Heart") {
            popup = &heartShotCanvas;
            ++GUIManager::heartShotCount;
        } else if (zone == "Lungs") {
            popup = &lungsShotCanvas;
            ++GUIManager::lungsShotCount;
        } else if (zone == "DearBody") {
            popup = &dearBodyCanvas;
        }
        if (popup) {
            if (*popup) Instantiate(**popup, hit.point, transform().rotation());
            once = true;
        }
    }

    OnlyOnce = false;
    // The bullet is spent in the animal. It is switched off at once, so no later physics
    // step of this frame can strike on through the body, and removed at the end of the
    // frame: destroying it here would free it in the middle of its own hit callback.
    bullet.SetEnabled(false);
    Destroy(bullet);
}

}  // namespace quarry
