#pragma once
// A hit reaction that only shows the hit: a sound and the decay effect, no damage.
#include "platform/sniperkit/HitReaction.h"

namespace quarry {

class Hit_Normal final : public HitReaction {
public:
    void OnHit(const RaycastHit& hit, RayBullet& bullet) override;
};

}  // namespace quarry
