/*
 * Wraps one Bullet rigid body: checks and converts what game code asks for, then hands it to
 * Bullet as mass, flags, velocities and forces. OnEnable and OnDisable register the body with
 * PhysicsWorld and take it out again; registered_ and inWorld_ tell other methods whether the
 * world takes part. Mass and sweep settings also depend on children_, so they must be applied
 * again when the colliders change. The velocity setters and force methods test for non-finite
 * input first, then do nothing on a kinematic body, and otherwise wake it last, since Bullet does
 * not integrate a sleeping body.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace quarry {

using detail::FromBullet;
using detail::ToBullet;

Rigidbody::Rigidbody() {
    // A placeholder shape until the world gives the body its colliders.
    placeholder_ = std::make_unique<btSphereShape>(0.05f);
    // This is 0.1 × mass for the default mass of 1, the rule applyMassProperties follows for a
    // body without colliders.
    btVector3 inertia(0.1f, 0.1f, 0.1f);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, placeholder_.get(), inertia);
    info.m_friction = 0.7746f;  // combined by product: 0.6 between two defaults
    info.m_angularDamping = 0;
    body_ = std::make_unique<btRigidBody>(info);
    // Bullet keeps the bare address of handle_, so this object must not move in memory while body_
    // exists. The shapes are declared before body_ and are therefore destroyed after it.
    body_->setUserPointer(&handle_);
    handle_.body = this;
    handle_.dynamic = true;
    handle_.eventCapable = true;
}

Rigidbody::~Rigidbody() {
    // Leaves the world while the members still exist. OnDisable makes the same test, so whichever
    // runs on an unregistered body does nothing.
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::current().Register(*this); }

void Rigidbody::OnDisable() {
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->Unregister(*this);
}

bool Rigidbody::refuse(const char* what) const {
    Debug::LogError(Concat("Rigidbody on '", gameObject().name, "': refused ", what));
    return false;
}

// Passing true wakes the body whatever its flags and restarts Bullet's idle timer. A kinematic
// body keeps DISABLE_DEACTIVATION, which activate() does not replace.
void Rigidbody::wake() { body_->activate(true); }

// ----- settings

void Rigidbody::SetMass(float mass) {
    // Zero is refused because Bullet takes mass 0 to mean an immovable body, which
    // applyMassProperties uses for kinematic ones.
    if (!std::isfinite(mass) || !(mass > 0)) {
        refuse("a mass that is not positive and finite");
        return;
    }
    mass_ = mass;
    applyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        refuse("a non-finite or negative drag");
        return;
    }
    drag_ = drag;
    // No real step length equals -1, so the damping factors worked out from the old drag no longer
    // count as current.
    dampingStep_ = -1;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Infinity is accepted here, unlike in the other setters: it means no cap, and AddTorque picks
    // its path by whether the cap is finite.
    if (std::isnan(radiansPerSecond) || !(radiansPerSecond > 0)) {
        refuse("a maximum angular velocity that is not positive");
        return;
    }
    maxAngularVelocity_ = radiansPerSecond;
    btVector3 w = body_->getAngularVelocity();
    // A lower cap acts on the present spin at once and keeps its axis: 20 radians/s under a new
    // cap of 5 is scaled by 0.25.
    if (w.length() > maxAngularVelocity_) body_->setAngularVelocity(w * (maxAngularVelocity_ / w.length()));
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        refuse("a non-finite or negative angular drag");
        return;
    }
    angularDrag_ = drag;
    dampingStep_ = -1;
}

void Rigidbody::SetUseGravity(bool on) {
    // Setting the same value again must not wake a sleeping body.
    if (on == useGravity_) return;
    useGravity_ = on;
    applyGravitySetting();
    wake();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    // Kinematic and simulated bodies pair differently: Bullet sees the body anew.
    if (PhysicsWorld* w = PhysicsWorld::find(); w && registered_)
        w->BodyModeChanged(*this);
    else
        applyMassProperties();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    ccd_ = mode;
    applyCcd();
}

void Rigidbody::applyMassProperties() {
    btRigidBody& rb = *body_;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass gives zero inverse mass and inertia, so contacts and forces cannot move a
        // kinematic body.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags);
        // A solid ball has inertia 2/5 × m × r², and 0.4 × 0.5² is 0.1. Without colliders this
        // stands, since the placeholder sphere is far too small to give a useful figure.
        btVector3 inertia(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);  // a ball of radius 0.5 when hollow
        if (!children_.empty()) rb.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        rb.setMassProps(mass_, inertia);
        // A body that was kinematic must be able to sleep again. The forced call is needed because
        // setActivationState does not leave DISABLE_DEACTIVATION.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    // setMassProps changes only the inertia in body axes; the world tensor that AddTorque reads is
    // derived here.
    rb.updateInertiaTensor();
    handle_.dynamic = !isKinematic_ && !children_.empty();
}

void Rigidbody::applyCcd() {
    btRigidBody& rb = *body_;
    if (ccd_ != CollisionDetectionMode::Continuous || children_.empty()) {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
        return;
    }
    // Sweep once a step moves the body more than half its thinnest extent.
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    // The floor keeps the threshold above zero, which Bullet reads as "no sweeping". Bounds of 2 ×
    // 1 × 0.2 give a threshold of 0.1 and a swept radius of 0.08.
    float thinnest = std::max(1e-3f, extent[extent.minAxis()]);
    rb.setCcdMotionThreshold(0.5f * thinnest);
    rb.setCcdSweptSphereRadius(0.4f * thinnest);
}

void Rigidbody::applyGravitySetting() {
    btRigidBody& rb = *body_;
    if (useGravity_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBullet(Physics::gravity()));
    } else {
        // The flag is needed besides the zero vector: without it Bullet gives the body the world's
        // gravity when it is added or when that gravity changes.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

// ----- state

Vector3 Rigidbody::velocity() const { return FromBullet(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 v) {
    if (!v.isFinite()) {
        refuse("a non-finite velocity");
        return;
    }
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBullet(v));
    wake();
}

Vector3 Rigidbody::angularVelocity() const { return FromBullet(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!w.isFinite()) {
        refuse("a non-finite angular velocity");
        return;
    }
    if (isKinematic_) return;
    btVector3 spin = ToBullet(w);
    // Scaling the whole vector keeps the axis: (0, 30, 40) has length 50, so a cap of 10 makes it
    // (0, 6, 8).
    if (spin.length() > maxAngularVelocity_) spin *= maxAngularVelocity_ / spin.length();
    body_->setAngularVelocity(spin);
    wake();
}

Vector3 Rigidbody::position() const {
    // Outside the world the transform is the source, as Bullet's placement is not kept in step
    // there.
    return inWorld_ ? FromBullet(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return inWorld_ ? FromBullet(body_->getWorldTransform().getRotation()) : transform().rotation();
}

bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    // Both velocities are cleared so that a later wake does not resume the old motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { wake(); }

// ----- forces

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!force.isFinite()) {
        refuse("a non-finite force");
        return;
    }
    if (isKinematic_) return;
    btVector3 f = ToBullet(force);
    // The first two modes add to a force that Bullet spends during the next step; the last two
    // change the velocity at once. With mass 2, an Acceleration of 3 becomes a force of 6.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
    wake();
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    if (!force.isFinite()) {
        refuse("a non-finite force");
        return;
    }
    // Turns the vector by the transform's rotation, not by the simulated one that rotation() may
    // return.
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!torque.isFinite()) {
        refuse("a non-finite torque");
        return;
    }
    if (isKinematic_) return;
    btVector3 t = ToBullet(torque);
    if (std::isfinite(maxAngularVelocity_)) {
        // A capped body takes the spin the torque gives it over one step (a torque lasts
        // one step) at once, held to the cap.
        const btMatrix3x3& invInertia = body_->getInvInertiaTensorWorld();
        float dt = Time::fixedDeltaTime();
        // Each mode is turned into a change of spin. With inverse inertia 10 and a step of 0.02, a
        // Force torque of 50 adds 10 radians/s, while an Acceleration of 50 adds 1 whatever the
        // inertia.
        btVector3 change = mode == ForceMode::Force          ? invInertia * t * dt
                           : mode == ForceMode::Acceleration ? t * dt
                           : mode == ForceMode::Impulse      ? invInertia * t
                                                             : t;
        btVector3 spin = body_->getAngularVelocity() + change;
        float speed = spin.length();
        // length() squares the components, so a huge spin can give infinity even when each
        // component is finite. No scale factor can be taken from that, so the spin is dropped.
        if (!std::isfinite(speed)) spin.setZero();
        else if (speed > maxAngularVelocity_) spin *= maxAngularVelocity_ / speed;
        body_->setAngularVelocity(spin);
        wake();
        return;
    }
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
        case ForceMode::Acceleration: {
            // Torque = inertia × angular acceleration, with the inertia in world axes.
            btMatrix3x3 basis = body_->getWorldTransform().getBasis();
            btVector3 inv = body_->getInvInertiaDiagLocal();
            // With the vector on the left, Bullet multiplies by the transpose, which for a
            // rotation is its inverse.
            btVector3 local = t * basis;  // into body axes
            // An inverse of 0 means the axis cannot turn, so it gets no torque and the division by
            // zero is avoided. Inertia 2 with a wanted acceleration of 3 gives a torque of 6.
            btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                              inv.z() > 0 ? 1 / inv.z() : 0);
            body_->applyTorque(basis * (local * inertia));
            break;
        }
    }
    wake();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    if (!torque.isFinite()) {
        refuse("a non-finite torque");
        return;
    }
    AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!force.isFinite() || !position.isFinite()) {
        refuse("a non-finite force or position");
        return;
    }
    if (isKinematic_) return;
    btVector3 f = ToBullet(force);
    // Bullet wants the point relative to the centre of mass, along world axes. An arm of (1, 0, 0)
    // and a force of (0, 0, 10) give a torque of (0, -10, 0).
    btVector3 arm = ToBullet(position) - body_->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, arm); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
        // Multiplying by mass gives the centre exactly the velocity asked for; the added spin
        // still depends on the inertia.
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
    }
    wake();
}

void Rigidbody::AddExplosionForce(float power, Vector3 explosion, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(power) || !explosion.isFinite() || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        refuse("a non-finite explosion");
        return;
    }
    if (isKinematic_) return;
    // Distance to the nearest point of the body (its bounds), so big bodies feel the blast
    // at their near side.
    if (PhysicsWorld* w = registered_ ? PhysicsWorld::find() : nullptr) w->Flush();  // know the colliders
    Vector3 centre = position();
    Vector3 nearest = centre;
    if (!children_.empty()) {
        btVector3 lo, hi;
        body_->getCollisionShape()->getAabb(body_->getWorldTransform(), lo, hi);
        // Clamping each axis gives the closest point of the box: bounds 1 to 3 and an explosion at
        // 5 give 3. An explosion inside the bounds is its own nearest point, so its distance is 0.
        nearest = Vector3(std::clamp(explosion.x, lo.x(), hi.x()), std::clamp(explosion.y, lo.y(), hi.y()),
                          std::clamp(explosion.z, lo.z(), hi.z()));
    }
    float distance = Vector3::Distance(nearest, explosion);
    float falloff = 1.0f;
    // A radius of zero or less skips the falloff. With radius 10 and distance 4 the falloff is
    // 0.6, so a power of 100 pushes with 60.
    if (radius > 0) {
        if (distance > radius) return;
        falloff = 1.0f - distance / radius;
    }
    Vector3 from = explosion - Vector3(0, upwardsModifier, 0);
    Vector3 direction = (nearest - from).normalized();
    // An explosion inside the bounds with no upwards modifier leaves no direction, so the push
    // runs towards the centre instead. If it sits exactly there, no direction exists and nothing
    // is applied.
    if (direction.sqrMagnitude() == 0) direction = (centre - from).normalized();
    if (direction.sqrMagnitude() == 0) return;
    AddForce(direction * (power * falloff), mode);
}

}  // namespace quarry
