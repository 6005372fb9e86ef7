#pragma once
// A collider that a character controller touched during a Move, handed to
// OnControllerColliderHit on the controller's object. Valid during the callback only.
#include "platform/core/Vector.h"

namespace quarry {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    /// The collider touched.
    Collider* collider = nullptr;
    /// World point of contact on the collider's surface.
    Vector3 point;
    /// Surface normal at the point, facing the controller.
    Vector3 normal;
    /// Unit direction of the part of the move that met the collider (world axes).
    Vector3 moveDirection;
    /// How far that part of the move went before it met the collider (scene units).
    float moveLength = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
    /// The touched collider's rigid body, or null.
    Rigidbody* rigidbody() const;
};

}  // namespace quarry
