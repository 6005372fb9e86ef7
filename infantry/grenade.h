#pragma once
// A thrown hand grenade: explodes when its fuse ends, or at once when hits bring its hit
// points to zero (a blast nearby sets it off).
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace quarry {

class grenade final : public Component {
public:
    static void DeclareOperations(Operations<grenade>& ops) {
        ops.add("explode", &grenade::explode);
        ops.add("Damage", &grenade::Damage);
    }

    /// Left behind where it explodes (normally carries explosionForce).
    TemplateRef explosion;
    /// Fuse in seconds from the first activation.
    float waitTime = 2;
    float hitpoints = 50;

    void Start() override;
    /// The blast object 0.1 units above, then the grenade goes. Once only.
    void explode();
    void Damage(float amount);

private:
    Routine fuse();
    bool exploded_ = false;
};

}  // namespace quarry
