/*
 * Start sets a timed removal; the first contact spawns the blast and removes the projectile early.
 */
#include "infantry/grenadierSlug.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace quarry {

void grenadierSlug::Start() {
    Destroy(gameObject(), waitTime);
}

void grenadierSlug::OnCollisionEnter(const Collision&) {
    if (exploded_) return;
    // Further contacts add no second blast.
    exploded_ = true;
    if (explosion) Instantiate(*explosion, transform().position(), Quaternion::identity());
    Destroy(gameObject());
}

}  // namespace quarry
