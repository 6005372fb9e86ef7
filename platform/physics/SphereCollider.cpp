/*
 * Keeps a sphere's centre and radius, refusing unusable values, and marks the shape changed after
 * each accepted one.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace quarry {

void SphereCollider::SetCenter(Vector3 c) {
    if (!c.isFinite()) return LogRefused("a non-finite centre");
    center_ = c;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!std::isfinite(r) || r < 0) return LogRefused("a non-finite or negative radius");
    radius_ = r;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) const {
    // Scale (1, -3, 2) gives 3, so radius 0.5 becomes 1.5; a zero radius ends at 1e-4.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(std::fmax(radius_ * s, 1e-4f));
}

}  // namespace quarry
