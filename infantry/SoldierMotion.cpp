/*
 * Holds the stateless motion steps for soldiers; direction and fall speed live with the caller,
 * who passes them in on each update. Steer's result feeds Move, which replaces its y with the fall
 * term.
 */
#include "infantry/SoldierMotion.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace quarry::soldier {

bool GroundChecking(const GameObject& self, const CharacterController* capsule, float distanceToGround) {
    const Collider* collider = capsule;
    // Without a capsule, another collider on the object can still supply the centre for the ray.
    if (!collider) collider = self.GetComponent<Collider>();
    if (!collider) return false;
    if (capsule && capsule->isGrounded()) return true;
    return Physics::Raycast(collider->bounds().center, Vector3::down(), distanceToGround + 0.1f);
}

Vector3 Steer(Vector3 moveDirection, Vector3 from, Vector3 target, float slip, float dt) {
    // The blend is not brought back to unit length, so a reversal slows first: from x = 1 towards
    // x = -1 with slip 10 and dt 0.02 gives 0.6.
    return Vector3::Lerp(moveDirection, (target - from).normalized(), slip * dt);
}

void TurnTowards(GameObject& self, Vector3 target, float dt) {
    Transform& t = self.transform();
    const Vector3 way = (target - t.position()).normalized();
    if (way.sqrMagnitude() == 0) return;  // already there: no direction to look along
    t.SetRotation(Quaternion::Lerp(t.rotation(), Quaternion::LookRotation(way), kTurnRate * dt));
}

void Move(CharacterController* capsule, Vector3& moveDirection, float& fallvelocity, float speed, float gravityMult,
          bool grounded, float dt) {
    moveDirection.y = fallvelocity;
    if (capsule) capsule->Move(Vector3(moveDirection.x, fallvelocity, moveDirection.z) * speed * dt);
    // Grows after the move, so it counts from the next one: at gravityMult 1 and dt 0.02 it
    // changes by -1.8.
    if (!grounded) fallvelocity += gravityMult * kGravity * dt;
}

void Fade(Animation* animation, const std::string& name) {
    if (animation) animation->CrossFade(name, kFade);
}

}  // namespace quarry::soldier
