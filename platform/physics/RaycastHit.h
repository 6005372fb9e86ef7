#pragma once
// What a ray or shape cast struck. The pointers are for immediate use: hold a Ref to
// keep anything beyond the current call.
#include "platform/core/Vector.h"

namespace quarry {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    /// The collider struck.
    Collider* collider = nullptr;
    /// Its rigid body, if it moves with one.
    Rigidbody* rigidbody = nullptr;
    /// The body's transform when there is a body, else the collider's own.
    Transform* transform = nullptr;
    /// World point of impact.
    Vector3 point;
    /// Surface normal at the point, unit length, facing the caster.
    Vector3 normal;
    /// Distance from the origin to the point along the cast (scene units).
    float distance = 0;
    /// Triangle struck on a mesh or heightfield; -1 for other shapes.
    int triangleIndex = -1;

    /// The object of `transform` (the body's object, else the collider's), or null.
    GameObject* gameObject() const;
};

}  // namespace quarry
