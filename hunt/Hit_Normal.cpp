/*
 * Answers a hit with effects alone and leaves the bullet as it is.
 */
#include "hunt/Hit_Normal.h"

#include "platform/physics/RaycastHit.h"

namespace quarry {

void Hit_Normal::OnHit(const RaycastHit& hit, RayBullet& bullet) {
    PlayHitSound(hit.point);
    SpawnDecay(hit.point, DecayForward(bullet));
}

}  // namespace quarry
