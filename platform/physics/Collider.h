#pragma once
// Base of every collider: the shape a scene object presents to the physics world. An
// enabled collider on an active object is in the world. A non-trigger collider on an
// object with a rigid body, or below one, moves with that body; any other collider is
// static or follows its transform, which is picked up before each fixed step.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsHandle.h"

class btCollisionObject;
class btCollisionShape;

namespace quarry {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding.
    void SetIsTrigger(bool on);
    /// The rigid body this collider moves with (on its object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the collider, from its current transform.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    /// Builds the shape for the given world scale, around the shape origin.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const = 0;
    /// Where the shape origin sits in the world, and the scale to build the shape for.
    virtual void ShapePose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    /// Offset of the shape origin in the object's own axes, before scaling.
    virtual Vector3 shapeOffset() const { return Vector3::zero(); }
    /// The geometry changed: the shape is rebuilt before the next query or step.
    void MarkShapeChanged();
    /// One error line: "<Type> on '<object>': refused <what>".
    void LogRefused(const char* what) const;
    /// The shape Bullet uses now, or null when it is about to be rebuilt.
    btCollisionShape* liveShape() const { return shapeDirty_ ? nullptr : shape_.get(); }
    /// Whether the collider is registered with the physics world (enabled, object active).
    bool inPhysicsWorld() const { return registered_; }
    /// Terrain is met by controllers through its samples rather than by sweeps.
    void DeclareHeightfield() { handle_.heightfield = true; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    PhysicsHandle handle_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // the standalone object; idle while in a body's compound
    Rigidbody* compoundOf_ = nullptr;            // body whose compound holds shape_ (maintained by the world)
    Ref<Rigidbody> attached_;                    // what attachedRigidbody reports (also for triggers following a body)
    int childIndex_ = -1;
    bool isTrigger_ = false;
    bool registered_ = false;
    bool inWorld_ = false;  // the standalone object is in Bullet
    bool shapeDirty_ = true;
    // Placement last handed to Bullet, and the transform's placement version it was read at.
    std::uint64_t syncedVersion_ = 0;
    Vector3 syncedPosition_;
    Vector3 syncedScale_{1, 1, 1};
    Quaternion syncedRotation_;
};

}  // namespace quarry
