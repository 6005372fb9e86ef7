#pragma once
// An animal's body hit reaction: hurts the animal through its damage component and shows
// the popup of the struck zone; it reacts to one bullet in its life.
#include "hunt/DamageManager.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/sniperkit/HitReaction.h"

namespace quarry {

class Hit_Body final : public HitReaction {
public:
    /// Carcass index handed to the damage component.
    int Suffix = 0;
    float DamageMult = 1;
    /// Found on RootObject when it starts if not set.
    Ref<DamageManager> damageManage;
    /// A zone popup has been shown.
    bool once = false;
    /// Popups cloned at the hit point, by the struck zone.
    TemplateRef headShotCanvas, lungsShotCanvas, heartShotCanvas, dearBodyCanvas;
    /// The component still accepts a hit.
    bool OnlyOnce = true;

    void Start() override;
    void OnHit(const RaycastHit& hit, RayBullet& bullet) override;
};

}  // namespace quarry
