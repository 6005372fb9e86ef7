/*
 * Looks up the touched collider's object, transform and body through the stored pointer at each
 * call, and answers null when no collider is set.
 */
#include "platform/physics/ControllerColliderHit.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace quarry {

GameObject* ControllerColliderHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* ControllerColliderHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace quarry
