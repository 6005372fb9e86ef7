/*
 * Holds a capsule's measurements and turns them into a Bullet shape for a given scale. Each setter
 * that accepts its value marks the shape as changed; a refused value leaves the old one in place.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace quarry {

void CapsuleCollider::SetCenter(Vector3 c) {
    if (!c.isFinite()) return LogRefused("a non-finite centre");
    center_ = c;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!std::isfinite(r) || r < 0) return LogRefused("a non-finite or negative radius");
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!std::isfinite(h) || h < 0) return LogRefused("a non-finite or negative height");
    height_ = h;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Direction d) {
    direction_ = d;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) const {
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    int axis = static_cast<int>(direction_);
    float along = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The wider of the two cross axes sets the radius, as a capsule stays round. Bullet wants the
    // length between the cap centres, so both caps come off the height: radius 0.5, height 2 along
    // Y at scale (1, 2, 3) gives r = 1.5 and segment 4 - 3 = 1.
    float r = std::fmax(radius_ * across, 1e-4f);
    float segment = std::fmax(height_ * along - 2 * r, 0.0f);
    switch (direction_) {
        case Direction::X: return std::make_unique<btCapsuleShapeX>(r, segment);
        case Direction::Z: return std::make_unique<btCapsuleShapeZ>(r, segment);
        case Direction::Y: break;
    }
    return std::make_unique<btCapsuleShape>(r, segment);
}

}  // namespace quarry
