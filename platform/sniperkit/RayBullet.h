#pragma once
// A ray-cast projectile. It leaves along its object's forward at `speed`, falls under
// gravity, and each physics step casts the segment it flies along that step, so a fast
// bullet never skips a thin collider. What it strikes goes, nearest first, to the hit
// rules on its own object (the game decides what scores), then the bullet applies its own
// effects: impact particles, a push on struck bodies, the tracer, and its removal after
// `maxHits` hits, on an object tagged "scene", or at the end of its life.
//
// Which hits the bullet's own effects skip: colliders on the bullet itself (never
// reported), tags in `ignoreTags`, colliders struck before, triggers (zones the bullet
// passes through), and layers in `passThroughLayers`. Everything else counts as a hit.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace quarry {

class Collider;
class LineRenderer;
class RayBullet;

/// Implemented by components on a bullet's object that judge its hits (scoring, zones).
/// RayBullet calls every such component of its own object, in component order.
class RayBulletHitRules {
public:
    virtual ~RayBulletHitRules() = default;
    /// The colliders struck during one physics step, nearest first, up to and including
    /// the one that stops the bullet. `bullet.struck` holds only those of earlier steps
    /// here; this step's are added after the call. The pointers in `hits` are valid for
    /// the call only.
    virtual void OnBulletHits(RayBullet& bullet, std::span<const RaycastHit> hits) = 0;
};

class RayBullet final : public Component {
public:
    // ----- flight -----
    /// Muzzle velocity along the object's forward when the bullet starts (units/s).
    float speed = 800.0f;
    /// Multiplier on the world's gravity (0 flies straight).
    float gravityScale = 1.0f;
    /// Seconds of game time after which the bullet removes itself (0 or less: never).
    float lifeTime = 5.0f;
    /// Layers the bullet can strike.
    int layerMask = Physics::kDefaultRaycastLayers;

    // ----- what the hit reactions read -----
    int damage = 100;
    /// Push on struck bodies, along the flight direction (force units, over one step).
    int hitForce = 50;
    /// Where the bullet started (set when it starts).
    Vector3 firingPoint;
    /// The normalised flight direction at the start.
    Vector3 firingDirection{0, 0, 1};
    /// The normalised flight direction now.
    Vector3 direction{0, 0, 1};
    /// Tags the bullet passes through unharmed.
    std::vector<std::string> ignoreTags{"Player"};
    /// Colliders struck so far (triggers and ignored ones included), oldest first.
    std::vector<Ref<Collider>> struck;

    // ----- the bullet's own effects -----
    /// Hits before the bullet is removed (at least 1).
    int maxHits = 3;
    /// Layers whose colliders get no effects and do not count as hits.
    int passThroughLayers = 0;
    /// Spawned at each hit, facing out of the surface; optional.
    TemplateRef impactEffect;
    /// Seconds before an impact effect is removed.
    float impactEffectLifeTime = 3.0f;
    /// Drawn from the previous to the current position; the line renderer on the
    /// bullet's object when left empty. Optional.
    Ref<LineRenderer> tracer;
    /// Called after the hit-rule components, with the same hits; optional.
    std::function<void(RayBullet&, std::span<const RaycastHit>)> onHits;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    /// Whether `c` is in `struck`.
    bool HasStruck(const Collider* c) const;
    /// Whether `tag` is in `ignoreTags`.
    bool IgnoresTag(const std::string& tag) const;
    /// Velocity now (units/s).
    Vector3 velocity() const { return velocity_; }
    /// Hits counted so far.
    int hitCount() const { return hitCount_; }
    /// True once the bullet has stopped (hits, "scene", end of life); it is then removed.
    bool stopped() const { return stopped_; }

private:
    bool countsAsHit(const RaycastHit& hit) const;
    void applyEffects(const RaycastHit& hit);
    void stop();

    Vector3 velocity_;
    float age_ = 0;
    int hitCount_ = 0;
    bool launched_ = false;
    bool stopped_ = false;
};

}  // namespace quarry
