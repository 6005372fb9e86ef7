#pragma once
// What the damaging hit reactions share: the damage call they make from a bullet's hit.
#include "platform/core/Object.h"

namespace quarry {

class DamageManager;
class GameObject;
class RayBullet;
struct RaycastHit;

/// The damage component on `root`, for a reaction whose own is not set.
DamageManager* FindDamageManager(const Ref<GameObject>& root);

/// Hurts through `target` with the bullet's damage × `damageMult` (integer part), its
/// direction × its hit force, the distance it flew to the hit, and carcass `suffix`.
void ApplyBulletDamage(DamageManager& target, const RaycastHit& hit, const RayBullet& bullet, float damageMult,
                       int suffix);

}  // namespace quarry
