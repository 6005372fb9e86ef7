#pragma once
// The damage caster as the infantry weapons see it. The caster itself (`raycastfire`) lives
// with the firearms, which build on this kit, so the knife and the soldiers reach it through
// this face: the tuning a weapon copies in when it becomes ready, and the melee strike.
#include "platform/core/Component.h"

namespace quarry {

class DamageCaster : public Component {
public:
    /// Spread (offset on the unit forward vector), damage per ray, ray length (scene units)
    /// and push per ray, as a weapon hands them over when it becomes ready.
    virtual void SetTuning(float inaccuracy, float damage, float range, float force) = 0;
    /// One short ray with fixed reach, damage and push, and its impact mark.
    virtual void fireMelee() = 0;
};

}  // namespace quarry
