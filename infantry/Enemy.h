#pragma once
// A hostile soldier: it wanders between random destinations (or walks to a fixed one),
// and once the player comes near it either attacks (chases, stops within shooting
// distance and fires, 2 units of hysteresis between the two) or, when it may not move
// while shooting, stands and fires while its muzzle ray reaches the player. Both modes
// latch. Shots are rays from the muzzle; a hit on the player takes `playerDamage` off
// its damage display.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Vector.h"

namespace quarry {

class Animation;
class CharacterController;
class MeshRenderer;

class Enemy final : public Component {
public:
    float GravityMult = 1;
    /// Turn rate of the walking direction (per second).
    float Slip = 10;
    /// Vertical speed term; only ever decreases.
    float fallvelocity = 0;
    /// Walking direction (unit length while walking).
    Vector3 moveDirection;
    /// The object whose clip player plays the poses (this object when unset).
    Ref<GameObject> Myself;
    /// Walking speed; 2.5 once the soldier attacks.
    float Speed = 3;
    /// A fixed destination: when set the soldier never picks random ones.
    Ref<GameObject> sTargetPosition;
    Vector3 targetPosition;
    /// Frames left before a new random destination.
    int timethink = 0;
    std::string RunPose = "Run", IdlePose = "Idle", chasePose = "Run", aimPose = "aimPose", shootPose = "Idle";
    /// 0 walk or chase; 1 stand (wandering) or aim and fire (attacking).
    int state = 0;
    /// Seconds to the next shot.
    float timer = 0;
    Ref<CharacterController> characterController;
    /// Attacking; latched once set.
    bool Attack = false;
    /// May attack on the move; also lets the soldier walk while wandering.
    bool MoveAndShoot = false;
    /// Stand-and-fire mode; latched once set.
    bool ShootOnSight = false;
    /// The object tagged "Player", found at start.
    Ref<GameObject> playerTarget;
    float chaseDistance = 20;
    float shootDistance = 10;
    float shootOnSightDist = 25;
    /// Length of the shot ray.
    float bulletRange = 50;
    /// Seconds between shots.
    float shootTime = 1;
    /// Fraction of the player's health bar a hit takes (0..1).
    float playerDamage = 0.1f;
    /// The player's first child: what the soldier faces while attacking.
    Ref<GameObject> lookobj;
    /// Origin and direction of the shot ray.
    Ref<GameObject> muzzlePoint;
    /// Shown for one frame per shot.
    Ref<MeshRenderer> muzzleFlash;
    /// The aim clip has been started (attack mode, stand-and-fire mode).
    bool once = false, once1 = false;
    /// Ground probe length minus 0.1.
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void Start() override;
    void Update() override;

    bool GroundChecking();
    /// Shots fired and shots that struck the player (for the range's tally).
    int shots() const { return shots_; }
    int hits() const { return hits_; }

private:
    void attack(float d, float dt);
    void standAndFire(float dt);
    void wander(float dt);
    void aimAndMaybeFire(bool& started, float dt);
    void fire();
    bool muzzleRayOnPlayer() const;
    void faceLook();
    void hideFlash();
    Animation* animation() const;

    Ref<Animation> animation_;
    ReportOnce reported_;
    int shots_ = 0, hits_ = 0;
};

}  // namespace quarry
