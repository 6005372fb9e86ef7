/*
 * Counts soldiers in and out while taking their damage: Awake adds one to alive, and either die or
 * OnDestroy takes it off again, whichever comes first.
 */
#include "infantry/EnemyHealth.h"

#include <cmath>

#include "infantry/Enemy.h"
#include "infantry/EnemyOrg.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {

void EnemyHealth::Awake() {
    ++alive;
    counted_ = true;
}

void EnemyHealth::OnDestroy() {
    // A soldier killed earlier was already subtracted in die, so removing the corpse must not
    // subtract it twice.
    if (counted_ && !dead_) --alive;
    counted_ = false;
}

void EnemyHealth::Damage(float damage) {
    // A NaN would stick in hitpoints and make the test for death false for good.
    if (!std::isfinite(damage) || damage < 0) {
        Debug::LogError(Concat("EnemyHealth on '", gameObject().name, "': refused damage ", damage));
        return;
    }
    // Hits on a corpse are ignored, or killed would rise and alive fall again.
    if (dead_) return;
    ++hits;
    hitpoints -= damage;
    if (hitpoints <= 0) die();
}

void EnemyHealth::die() {
    dead_ = true;
    if (counted_) --alive;
    ++killed;
    // The body stops where it fell: no more thinking, moving or blocking the way.
    if (Enemy* soldier = GetComponent<Enemy>()) {
        if (MeshRenderer* flash = soldier->muzzleFlash.get()) flash->SetEnabled(false);
        soldier->SetEnabled(false);
    }
    if (EnemyOrg* soldier = GetComponent<EnemyOrg>()) soldier->SetEnabled(false);
    if (CharacterController* capsule = GetComponent<CharacterController>()) capsule->SetEnabled(false);
    GameObject* body = Myself ? Myself.get() : &gameObject();
    if (Animation* clips = body->GetComponent<Animation>(); clips && clips->GetState(deathPose))
        clips->CrossFade(deathPose, 0.2f);
    Destroy(gameObject(), corpseTime);
}

}  // namespace quarry
