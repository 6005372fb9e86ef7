/*
 * Fuse, damage and the "explode" operation all end in explode, where a flag lets only the first
 * through.
 */
#include "infantry/grenade.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace quarry {

void grenade::Start() {
    StartCoroutine(fuse());
}

Routine grenade::fuse() {
    co_await Wait(waitTime);
    explode();
}

void grenade::explode() {
    if (exploded_) return;
    exploded_ = true;
    if (explosion) Instantiate(*explosion, transform().position() + Vector3::up() * 0.1f, transform().rotation());
    Destroy(gameObject());
}

void grenade::Damage(float amount) {
    hitpoints -= amount;
    // Hits before the start lower the points without setting it off.
    if (hitpoints <= 0 && started()) explode();
}

}  // namespace quarry
