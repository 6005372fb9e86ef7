#pragma once
// What one Bullet collision object stands for: it is the object's user pointer. Each
// collider owns one for its standalone object and each rigid body one for its compound.
// What an object is (trigger, dynamic, eventCapable, hollow) changes only while it is out
// of the world: a collider or body that changes kind is taken out and put back, with a new
// broadphase proxy and so new pairs. The step relies on it to mark pairs that never meet.
#include <cstdint>

namespace quarry {

class Collider;
class Rigidbody;

struct PhysicsHandle {
    Collider* collider = nullptr;  // a standalone collider (null for a body)
    Rigidbody* body = nullptr;     // a body's compound (null for a standalone collider)
    const Rigidbody* owner = nullptr;  // the body it moves with: itself, or the one a trigger follows
    std::uint64_t id = 0;          // registration order: stable, so event order is reproducible
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;       // a simulated (non-kinematic) body
    bool eventCapable = false;  // has a rigid body or is a character controller
    bool heightfield = false;
    bool controller = false;
    bool hollow = false;  // a body without colliders: touches nothing, no query sees it
};

}  // namespace quarry
