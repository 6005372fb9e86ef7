#pragma once
// What both soldier behaviours share: the ground probe, the turn of the walking
// direction, the capsule move with its fall term, and the clip cross-fades.
#include <string>

#include "platform/core/Vector.h"

namespace quarry {

class Animation;
class CharacterController;
class GameObject;

namespace soldier {

/// Seconds of every cross-fade between the soldiers' clips.
constexpr float kFade = 0.3f;
/// Downward acceleration of a falling soldier, before GravityMult.
constexpr float kGravity = -90;
/// How fast the body turns towards a wander destination (per second).
constexpr float kTurnRate = 5;

/// False without a collider; true when the capsule touched ground on its last move;
/// otherwise whether a ray from the middle of the collider's bounds straight down,
/// `distanceToGround` + 0.1 long, strikes something.
bool GroundChecking(const GameObject& self, const CharacterController* capsule, float distanceToGround);
/// `moveDirection` turned towards the flat-or-not direction to `target` by `slip` × dt.
Vector3 Steer(Vector3 moveDirection, Vector3 from, Vector3 target, float slip, float dt);
/// Turns `self` towards `target` (kept at its own height by the caller) by kTurnRate × dt.
void TurnTowards(GameObject& self, Vector3 target, float dt);
/// Moves by (x, fallvelocity, z) × speed × dt and lets the fall term grow while airborne.
void Move(CharacterController* capsule, Vector3& moveDirection, float& fallvelocity, float speed,
          float gravityMult, bool grounded, float dt);
/// Cross-fades the clip `name` when the animation has it.
void Fade(Animation* animation, const std::string& name);

}  // namespace soldier
}  // namespace quarry
