#pragma once
// A sphere around a centre in the object's own axes; the radius scales with the largest
// scale axis.
#include "platform/physics/Collider.h"

namespace quarry {

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    /// Finite and not negative.
    void SetRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeOffset() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace quarry
