#pragma once
// The physics and drawing layers of the hunt scene, and which of them see each other.
#include "hunt/HuntBulletRules.h"

namespace quarry::hunt_layers {

/// Hit zones of the animals (head, body, legs and the vital organs).
inline constexpr int kZones = 8;
/// Startle triggers ("stg") around the animals.
inline constexpr int kStartle = 9;
/// The rifle rigs.
inline constexpr int kRig = 10;
/// An animal's root: its controller capsule and footprint. Bullets pass it, so only the
/// zones inside decide a hit.
inline constexpr int kAnimalShell = HuntBulletRules::kPassThroughLayer;
/// Rifle models, drawn by the rig's gun-view camera only.
inline constexpr int kGunModel = 12;
/// Physics-driven projectiles: the slow bullet and the spent cases.
inline constexpr int kProjectile = 13;

constexpr int Bit(int layer) { return 1 << layer; }

/// What the rifle's aim probe sees: scenery and animal zones.
inline constexpr int kAimMask = Bit(0) | Bit(kZones);
/// What a normal bullet strikes: scenery, animal zones and the startle triggers it crosses.
inline constexpr int kBulletMask = Bit(0) | Bit(kZones) | Bit(kStartle);
/// What the main camera draws: everything but the rifle model.
inline constexpr int kWorldCameraMask = ~Bit(kGunModel);

/// Names the layers and sets which pairs collide (projectiles ignore the rig, the animal
/// shells and the startle triggers, so the slow bullet meets the zones themselves).
void Configure();

}  // namespace quarry::hunt_layers
