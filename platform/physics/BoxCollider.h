#pragma once
// A box, given by its centre and full size in the object's own axes (scaled with it).
#include "platform/physics/Collider.h"

namespace quarry {

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    /// Full edge lengths; each must be finite and not negative.
    void SetSize(Vector3 s);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    Vector3 shapeOffset() const override { return center_; }

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace quarry
