#pragma once
// The physics world of the running engine: one Bullet dynamics world plus the colliders,
// bodies and contacts of the scene. It steps once per fixed step, with exactly the
// engine's fixed step length and no sub-steps of its own, then delivers contacts.
// Game code uses the components and Physics; this class is the layer's own machinery.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Vector.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsHandle.h"

class btCollisionObject;
class btManifoldPoint;
class btDiscreteDynamicsWorld;

namespace quarry {

class Collider;
class HeightfieldCollider;
class Rigidbody;

namespace detail {
/// The storage a character controller's move works in. Moves never overlap (their hooks
/// run once the move is done), so one set per world serves them all and, once grown,
/// stays warm and is never reallocated.
struct MoveScratch {
    struct Target {
        btCollisionObject* object;
        Vector3 min, max;  // its bounds when the move began
        std::uint64_t id;  // its collider's or body's registration number
    };
    std::vector<Target> sweepables;
    std::vector<HeightfieldCollider*> terrains;
    std::vector<ControllerColliderHit> hits;
};
}  // namespace detail

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's physics world, created on first use.
    static PhysicsWorld& current();
    /// The running engine's physics world, or null if there is none (yet).
    static PhysicsWorld* find();

    // ----- EngineSystem -----
    void FixedStep() override;
    void ComponentDestroyed(Component& c) override;

    /// One simulation step of `dt` seconds: sync, step, write back, contacts.
    void Step(float dt);
    /// Applies pending registrations and shape changes (cheap when there are none).
    void Flush();
    /// Flush, then hands every placement changed by code to Bullet.
    void SyncTransforms();

    // ----- registration, called by the components -----
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    /// Rebuilds the collider's shape now (its geometry or scale changed).
    void ShapeChanged(Collider& c);
    /// The body's kinematic or gravity setting changed: re-enter it into Bullet.
    void BodyModeChanged(Rigidbody& b);

    // ----- queries (Physics has the public forms) -----
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const detail::QueryFilter& filter,
                 RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       const detail::QueryFilter& filter);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    const detail::QueryFilter& filter, RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, const detail::QueryFilter& filter);

    // ----- for the controller and tests -----
    btDiscreteDynamicsWorld& bullet();
    /// What a Bullet object stands for (null for objects of no collider or body).
    static PhysicsHandle* HandleOf(const btCollisionObject* object);
    /// The collider behind a Bullet result: the object's collider, or child `childIndex`
    /// of a body's compound.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    /// Whether two handles' layers may touch (the layer collision matrix).
    static bool LayersCollide(int layerA, int layerB);
    /// A collider's registration number (stable order for contact events).
    static std::uint64_t IdOf(const Collider& c);
    /// How fast a collider moved into this step: its body's velocity before the step, a
    /// controller's last move, or zero.
    static Vector3 VelocityOf(const Collider& c);
    /// Hands a standalone collider's new layer to Bullet now rather than at the next step
    /// (a controller about to move needs its pairs to follow at once).
    void SyncLayer(Collider& c);
    /// Wakes the sleeping bodies whose bounds touch the box (after terrain edits).
    void WakeBodiesIn(Vector3 min, Vector3 max);
    const ContactTracker& contacts() const { return contacts_; }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    detail::MoveScratch& moveScratch() { return moveScratch_; }

private:
    struct Bullet;

    static void relativePose(const Collider& c, const Rigidbody& b, Vector3& position, Quaternion& rotation,
                             Vector3& scale);
    Rigidbody* bodyAbove(const Collider& c) const;
    void addStandalone(Collider& c);
    void removeStandalone(Collider& c);
    void leaveCompound(Collider& c);
    void rebuildCompound(Rigidbody& b);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void rebuildShape(Collider& c);
    void refreshFilter(btCollisionObject& object, int group);
    void syncStandalone(Collider& c);
    void syncBody(Rigidbody& b, float dt);
    void writeBack();
    void forgetTriggerPoints();
    void collectContacts();
    void wakeBodiesNear(const btCollisionObject& object);
    int layerBitsOf(const Rigidbody& b) const;

    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;  // enabled colliders of active objects, in registration order
    std::vector<Rigidbody*> bodies_;    // enabled bodies of active objects, in registration order
    ContactTracker contacts_;
    std::vector<ContactTracker::Touch> touches_;  // slots reused every step
    std::size_t touchCount_ = 0;                  // slots holding this step's touches
    std::vector<btManifoldPoint> met_;            // reused every step
    detail::MoveScratch moveScratch_;
    std::uint64_t nextId_ = 1;
    Vector3 appliedGravity_{0, 0, 0};
    bool topologyDirty_ = false;
    int matrixVersion_ = 0;
};

}  // namespace quarry
