#pragma once
// A grenade-launcher projectile: explodes on its first contact with anything; one that
// meets nothing is removed after `waitTime` seconds without exploding.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace quarry {

class grenadierSlug final : public Component {
public:
    TemplateRef explosion;
    /// Seconds after which an unexploded projectile is removed.
    float waitTime = 5;

    void Start() override;
    void OnCollisionEnter(const Collision&) override;

private:
    bool exploded_ = false;
};

}  // namespace quarry
