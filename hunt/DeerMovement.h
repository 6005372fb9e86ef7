#pragma once
// An animal's wandering: it picks a random waypoint of the level's active group and walks
// (or runs) to it, or stands idle, for a random number of frames, kept on the ground by its
// own gravity. Its presence also marks a scene object as a huntable animal.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"

namespace quarry {

class Animation;
class CharacterController;
class Collider;
class WaypointGroup;

class DeerMovement final : public Component {
public:
    /// Multiplier of the animal's own gravity.
    float GravityMult = 1;
    /// Rate at which the movement direction turns toward the waypoint (per second).
    float Slip = 10;
    /// Walking speed (units/s), set by content.
    float moveSpeed = 0;
    /// Running speed (units/s), set by content.
    float runSpeed = 0;
    /// Always runs and never idles; set for good when a bullet crosses the startle zone.
    bool running = false;
    /// Source of waypoints: the first active group in the scene, found at start.
    Ref<WaypointGroup> waypointGroup;
    /// Current target waypoint.
    Ref<Transform> currWayPoint;
    /// Arrival distance: at or below it the animal picks a new waypoint next frame.
    float minDist = 0;
    std::string RunPose = "Run";
    std::string IdlePose1 = "Idle";
    std::string walkPose = "aimPose";
    /// Frames left until the next decision (frames, not seconds).
    int timethink = 0;
    /// 0 = move toward the waypoint, 1 = stand idle.
    int state = 0;
    /// Current movement direction; the vertical part carries the fall velocity.
    Vector3 moveDirection;
    /// Vertical velocity from the animal's own gravity; kept (not reset) on landing.
    float fallvelocity = 0;
    Ref<CharacterController> characterController;
    /// A runner's one immediate re-decision has been made.
    bool once = false;
    /// Extra length of the ground probe.
    float DistanceToGround = 0.1f;
    /// Result of this frame's ground check.
    bool isGrounded = false;

    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

    /// On the ground: the controller says so, or a short ray down from the collider's centre hits.
    bool GroundChecking();

    /// Slope limits of the controller while walking and while running (degrees).
    static constexpr float kWalkSlopeLimit = 45.0f;
    static constexpr float kRunSlopeLimit = 75.0f;
    /// The animal's own gravity (units/s² before GravityMult).
    static constexpr float kGravity = -90.0f;
    /// Decision phases last this many frames: [kMinThink, kMaxThink).
    static constexpr int kMinThink = 100;
    static constexpr int kMaxThink = 500;

private:
    /// Picks a random waypoint; false (logged once) when there is none to pick.
    bool pickWaypoint();
    void reportOnce(const char* what);

    Ref<Animation> animation_;
    Ref<Collider> collider_;  // the body collider, else the controller
    ReportOnce reported_;
};

}  // namespace quarry
