/*
 * Checks its hit points once per frame, so several hits between two frames still cause one burst.
 */
#include "infantry/explosive.h"

#include "infantry/explosionForce.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace quarry {

void explosive::Update() {
    if (burst_ || hitpoints > 0) return;
    // Set before anything is spawned, so later updates cannot burst again.
    burst_ = true;
    const Vector3 p = transform().position();
    if (spawnobject) Instantiate(*spawnobject, p, transform().rotation());
    if (explosion) Instantiate(*explosion, p, Quaternion::identity());
    PushBodiesInSphere(p, radius, power, explosionForce::kUpwardsModifier);
    Destroy(gameObject());
}

}  // namespace quarry
