#pragma once
// A simulated body. Its shape is every enabled non-trigger collider on its object and on
// descendants without a body of their own. The body's centre of mass is the object's
// origin. After each fixed step the simulated placement is written to the transform;
// placing the transform by code moves (teleports) the body before the next step.
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicsHandle.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace quarry {

class Collider;
class PhysicsWorld;

/// How a force-like quantity is applied.
enum class ForceMode {
    Force,          ///< mass × acceleration, spread over the next fixed step
    Acceleration,   ///< like Force, but independent of mass
    Impulse,        ///< an instant change of momentum
    VelocityChange  ///< an instant change of velocity, independent of mass
};

enum class CollisionDetectionMode {
    Discrete,   ///< test overlaps at the end of each step
    Continuous  ///< also sweep fast motion, so small fast bodies do not pass through thin geometry
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // ----- settings (non-finite or out-of-range values are refused with one log line) -----
    /// Mass in mass units; above zero.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear drag: velocity shrinks by 1 / (1 + drag × dt) each step; not negative.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    /// A kinematic body is moved by code only (through its transform) and pushes others.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    /// Fastest spin (radians/s) that torques and SetAngularVelocity may give the body; above
    /// zero, unlimited by default. A small body (a spent case) given a designer's torque
    /// would otherwise spin beyond what the solver can integrate.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // ----- state -----
    /// Linear velocity (units/s).
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    /// Angular velocity (radians/s, world axes).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    /// The simulated placement (equal to the transform's after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // ----- forces (ignored by kinematic bodies) -----
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// A force in the object's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A force applied at a world point, which also turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// A push away from `position`: `power` at the explosion, falling off linearly to zero at
    /// `radius` (distance to the nearest point of the body's bounds; radius 0: full power at
    /// any distance; beyond the radius: nothing). The direction is taken from a point
    /// `upwardsModifier` below the explosion, which lifts what it pushes. Applied at the
    /// centre of mass.
    void AddExplosionForce(float power, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    bool refuse(const char* what) const;
    void applyMassProperties();
    void applyCcd();
    void applyGravitySetting();
    void wake();

    PhysicsHandle handle_;
    std::unique_ptr<btCollisionShape> placeholder_;  // the shape of a body without colliders
    std::unique_ptr<btCompoundShape> compound_;      // the children's compound, when they need one
    bool direct_ = false;  // one centred convex child whose own shape is the body's (needed for sweeps)
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> children_;  // compound child i is children_[i] (maintained by the world)
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = std::numeric_limits<float>::infinity();
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    bool registered_ = false;
    bool inWorld_ = false;
    bool compoundDirty_ = true;
    float dampingStep_ = -1;      // step length the Bullet damping factors were computed for
    Vector3 writtenPosition_;     // placement last written to (or taken from) the transform
    Quaternion writtenRotation_;
    Vector3 stepStartVelocity_;   // velocity before the current step, for contact reports
};

}  // namespace quarry
