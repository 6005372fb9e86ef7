#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace quarry {

void BoxCollider::SetCenter(Vector3 c) {
    if (!c.isFinite()) return LogRefused("a non-finite centre");
    center_ = c;
    MarkShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    if (!s.isFinite() || s.x < 0 || s.y < 0 || s.z < 0) return LogRefused("a non-finite or negative size");
    size_ = s;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) const {
    btVector3 half(std::fmax(std::fabs(size_.x * scale.x) * 0.5f, 1e-4f),
                   std::fmax(std::fabs(size_.y * scale.y) * 0.5f, 1e-4f),
                   std::fmax(std::fabs(size_.z * scale.z) * 0.5f, 1e-4f));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps its margin inside the box; a margin thicker than the box would round it off.
    box->setMargin(std::min(0.04f, 0.5f * half[half.minAxis()]));
    return box;
}

}  // namespace quarry
