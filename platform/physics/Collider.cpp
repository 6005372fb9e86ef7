/*
 * Puts a collider in the physics world and takes it out again: enabling registers it, while
 * disabling or destroying unregisters it. Code here only reads the registered flag and then looks
 * the world up, so a collider that is not registered, or has outlived the world, is left alone.
 * Pose and bounds are worked out from the transform on request.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->Unregister(*this);
}

void Collider::OnEnable() { PhysicsWorld::current().Register(*this); }

void Collider::OnDisable() {
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->Unregister(*this);
}

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    // A collider that changes kind leaves the world (ending its contacts) and comes back.
    PhysicsWorld* w = registered_ ? PhysicsWorld::find() : nullptr;
    // Unregister must run before the flag flips, so that the world lets go of the collider under
    // its old kind.
    if (w) w->Unregister(*this);
    isTrigger_ = on;
    if (w && isActiveAndEnabled()) w->Register(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (registered_) {
        if (PhysicsWorld* w = PhysicsWorld::find()) w->Flush();  // a body added since is known at once
        return attached_.get();
    }
    // Not in the world yet (or any more): answer from the hierarchy.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::ShapePose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    const Transform& t = transform();
    scale = t.lossyScale();
    rotation = t.rotation();
    // The offset is scaled per axis and then rotated: (0, 1, 0) under scale (1, 2, 1) lands two
    // units along the object's own up axis.
    position = t.position() + rotation * Vector3::Scale(scale, shapeOffset());
}

Bounds Collider::bounds() const {
    Vector3 p, s;
    Quaternion q;
    ShapePose(p, q, s);
    std::unique_ptr<btCollisionShape> fresh;
    const btCollisionShape* shape = shape_.get();
    // A missing, outdated or differently scaled shape is replaced by a temporary one for this call
    // only; shape_ stays as it is.
    if (!shape || shapeDirty_ || s != syncedScale_) {
        fresh = BuildShape(s);
        shape = fresh.get();
    }
    btVector3 lo, hi;
    shape->getAabb(detail::ToBullet(p, q), lo, hi);
    Bounds b;
    b.SetMinMax(detail::FromBullet(lo), detail::FromBullet(hi));
    return b;
}

void Collider::MarkShapeChanged() {
    shapeDirty_ = true;
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->ShapeChanged(*this);
}

void Collider::LogRefused(const char* what) const {
    Debug::LogError(Concat(typeName(), " on '", gameObject().name, "': refused ", what));
}

}  // namespace quarry
