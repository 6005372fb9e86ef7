#pragma once
// An animal's head hit reaction: hurts the animal (carcass 2 by default) and counts a head shot.
#include "hunt/DamageManager.h"
#include "platform/core/Object.h"
#include "platform/sniperkit/HitReaction.h"

namespace quarry {

class Hit_Head final : public HitReaction {
public:
    /// Carcass index handed to the damage component.
    int Suffix = 2;
    float DamageMult = 1;
    /// Found on RootObject when it starts if not set.
    Ref<DamageManager> damageManage;

    void Start() override;
    void OnHit(const RaycastHit& hit, RayBullet& bullet) override;
};

}  // namespace quarry
