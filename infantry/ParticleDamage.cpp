/*
 * Passes particle hits on as damage messages, which reach the struck object and its ancestors.
 */
#include "infantry/ParticleDamage.h"

#include "platform/core/GameObject.h"

namespace quarry {

void ParticleDamage::OnParticleCollision(GameObject& other) {
    other.SendMessageUpwards("Damage", damage);
}

}  // namespace quarry
