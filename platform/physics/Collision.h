#pragma once
// A contact between two colliders, as handed to OnCollisionEnter/Stay/Exit. Every
// pointer names the *other* side; they are valid during the callback only.
#include <vector>

#include "platform/core/Vector.h"

namespace quarry {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    /// World point midway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vector3 normal;
    /// Distance between the surfaces (negative while they overlap).
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, if any.
    Rigidbody* rigidbody = nullptr;
    /// The other body's transform when there is a body, else the other collider's.
    Transform* transform = nullptr;
    /// Contact points of this step (empty for an exit).
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side relative to this one just before the contact (units/s).
    Vector3 relativeVelocity;

    /// The other side's object (the body's object when there is a body).
    GameObject* gameObject() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace quarry
