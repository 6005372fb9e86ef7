#pragma once
// The hunt's rules for the rifle's normal bullet: startle zones make animals run, and the
// first thing the bullet really strikes decides, once, whether it scores a hit zone and
// hands the hit to the animal's reaction.
#include <span>

#include "platform/core/Component.h"
#include "platform/sniperkit/RayBullet.h"

namespace quarry {

class HuntBulletRules final : public Component, public RayBulletHitRules {
public:
    /// Colliders on this layer are passed through without effect.
    static constexpr int kPassThroughLayer = 11;
    /// A hit counts only when its direction from the firing point has a cosine above this
    /// with the firing direction (nothing behind or beside the muzzle).
    static constexpr float kMinCosine = 0.5f;

    /// Makes the bullet on this object pass layer 11 without hits or effects of its own.
    void Awake() override;
    void OnBulletHits(RayBullet& bullet, std::span<const RaycastHit> hits) override;

    /// The bullet's one scoring chance has been used.
    bool scoringChanceUsed() const { return spent_; }

private:
    bool spent_ = false;
};

}  // namespace quarry
