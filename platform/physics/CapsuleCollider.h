#pragma once
// A capsule along one of the object's axes: `height` is the full length including both
// caps (never shorter than the diameter).
#include "platform/physics/Collider.h"

namespace quarry {

class CapsuleCollider final : public Collider {
public:
    /// Axis of the capsule in the object's own axes.
    enum class Direction { X = 0, Y = 1, Z = 2 };

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeOffset() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

}  // namespace quarry
