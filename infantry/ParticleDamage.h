#pragma once
// Turns the hits of this object's particle system into damage: whatever a particle strikes
// is sent "Damage" upwards (no receiver needed), once per frame and struck object.
#include "platform/core/Component.h"

namespace quarry {

class ParticleDamage final : public Component {
public:
    /// Sent with "Damage" for each struck object.
    float damage = 10;

    void OnParticleCollision(GameObject& other) override;
};

}  // namespace quarry
