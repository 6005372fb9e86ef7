#pragma once
// A kinematic, always upright capsule moved by code. Move slides it along what it meets,
// climbs steps up to `stepOffset` and slopes up to `slopeLimit`, keeps `skinWidth` away
// from surfaces and reports every collider it touched to OnControllerColliderHit on its
// object. Terrain is read directly from its height samples; everything else is met with
// swept capsule tests. The capsule does not turn with the object. The broadphase keeps
// the list of what is near each controller as things come and go, so a move reads that
// list and never searches the whole world.
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/ReportOnce.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ControllerColliderHit.h"

class btConvexShape;

namespace quarry {

class HeightfieldCollider;

/// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController final : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    // ----- shape and limits (non-finite or negative values are refused with one log line) -----
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Full height including both caps (at least the diameter).
    float height() const { return height_; }
    void SetHeight(float h);
    /// Centre of the capsule relative to the object's position.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// Steepest walkable slope in degrees (0 to 90).
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    /// Tallest step climbed while walking.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float h);
    /// Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w);

    // ----- moving -----
    /// Moves by `motion` (world units, not per second). Returns where it touched.
    CollisionFlags Move(Vector3 motion);
    /// Moves at `speed` (units/s, vertical part ignored) over this frame, with gravity.
    /// Returns isGrounded.
    bool SimpleMove(Vector3 speed);

    /// Whether the capsule stood on walkable ground at the end of the last Move.
    bool isGrounded() const { return Any(flags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Motion of the last Move divided by its frame time (units/s).
    Vector3 velocity() const { return velocity_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    void ShapePose(Vector3& position, Quaternion& rotation, Vector3& scale) const override;

private:
    friend class PhysicsWorld;
    struct Geometry;
    class Mover;

    /// The terrain under a capsule centre: the lowest centre height it allows.
    struct Floor {
        bool valid = false;
        float centreY = -std::numeric_limits<float>::infinity();
        Vector3 contact, normal{0, 1, 0};
        HeightfieldCollider* collider = nullptr;
    };
    /// The floor under the end of the last move, with what it was read from (one terrain:
    /// its registration number, edits and origin; the capsule's reach and core). The next
    /// move nearly always starts at that very point over the same terrain.
    struct FloorMemo {
        bool valid = false;
        float x = 0, z = 0, reach = 0, halfSegment = 0;
        const HeightfieldCollider* terrain = nullptr;
        std::uint64_t terrainId = 0, terrainEdits = 0;
        Vector3 terrainOrigin;
        Floor floor;
    };

    Geometry geometry() const;
    /// Places the capsule's centre, now at `oldCentre` (as geometry() gives it), at `newCentre`.
    void afterMove(PhysicsWorld& world, Vector3 newCentre, Vector3 oldCentre);
    /// The cosine of the slope limit, worked out again only when the limit changed.
    float cosSlopeLimit();
    /// Makes the capsule's box in the broadphase cover [lo, hi], so that its list of
    /// neighbours holds everything [lo, hi] touches. False when it is not in the world.
    bool coverInBroadphase(PhysicsWorld& world, Vector3 lo, Vector3 hi);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vector3 center_;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's own gravity
    ReportOnce reported_;
    std::unique_ptr<btConvexShape> sweepShape_;  // the capsule grown by the skin width
    float sweepRadius_ = -1, sweepHalfSegment_ = -1;
    FloorMemo floorMemo_;
    float cosSlope_ = 0, cosSlopeFor_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace quarry
