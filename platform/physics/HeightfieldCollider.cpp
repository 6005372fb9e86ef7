/*
 * Keeps a square terrain grid as two parallel arrays, the samples clamped to 0..1 and the same
 * samples multiplied by the box height. The Bullet shape reads the second array in place, so a new
 * grid or size marks the shape as changed, while a block edit writes through and only refreshes
 * the ray accelerator. Surface and sphere questions do not go through Bullet: they work on the
 * same cell triangles in coordinates relative to the object's position, and add that position back
 * at the end.
 */
#include "platform/physics/HeightfieldCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace quarry {
namespace {

struct Point2 {
    float x, z;
};

Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.z - b.z}; }
float dot(Point2 a, Point2 b) { return a.x * b.x + a.z * b.z; }

/// The point of triangle abc nearest to p, in the plane (Ericson's region test).
Point2 closestInTriangle(Point2 p, Point2 a, Point2 b, Point2 c) {
    // The values d1 to d6 project p, measured from each corner in turn, onto ab and ac. Their
    // signs pick out the corner regions; vc, vb and va are the unnormalised weights of c, b and a,
    // and one that is not positive puts p on or beyond the opposite edge.
    Point2 ab = b - a, ac = c - a, ap = p - a;
    float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Point2 bp = p - b;
    float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // With a (0, 0), b (4, 0), c (0, 4) and p (1, -2), d1 is 4 and d3 is -12, so v is 0.25 and
        // the result is (1, 0).
        float v = d1 / (d1 - d3);
        return {a.x + ab.x * v, a.z + ab.z * v};
    }
    Point2 cp = p - c;
    float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float w = d2 / (d2 - d6);
        return {a.x + ac.x * w, a.z + ac.z * w};
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {b.x + (c.x - b.x) * w, b.z + (c.z - b.z) * w};
    }
    return p;  // inside
}

bool finiteAll(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float f) { return std::isfinite(f); });
}

bool validSize(Vector3 s) { return s.isFinite() && s.x > 0 && s.y > 0 && s.z > 0; }

}  // namespace

bool HeightfieldCollider::SetHeights(int resolution, std::vector<float> heights, Vector3 size) {
    if (resolution < 2 || resolution > kMaxResolution) {
        LogRefused("a heightfield resolution outside 2..4097");
        return false;
    }
    if (heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
        LogRefused("a heightfield whose sample count is not resolution squared");
        return false;
    }
    // Has to come before the clamp below, which lets a NaN through because NaN compares false with
    // both limits.
    if (!finiteAll(heights)) {
        LogRefused("a heightfield with non-finite heights");
        return false;
    }
    if (!validSize(size)) {
        LogRefused("a heightfield size that is not positive and finite");
        return false;
    }
    for (float& h : heights) h = std::clamp(h, 0.0f, 1.0f);
    resolution_ = resolution;
    size_ = size;
    heights_ = std::move(heights);
    // The live Bullet shape reads the old buffer until the rebuild below replaces it, so the
    // old buffer is kept until then.
    std::vector<float> retired = std::move(scaled_);
    scaled_.resize(heights_.size());
    for (std::size_t i = 0; i < heights_.size(); ++i) scaled_[i] = heights_[i] * size_.y;
    ++edits_;
    MarkShapeChanged();
    return true;
}

bool HeightfieldCollider::SetHeightsBlock(int xBase, int zBase, int width, int length,
                                          const std::vector<float>& values) {
    // Subtracting the width, already known not to be negative, avoids the overflow that xBase +
    // width could have. With resolution 5 and width 2 the largest xBase is 3. An empty block
    // passes and changes no sample.
    if (resolution_ == 0 || xBase < 0 || zBase < 0 || width < 0 || length < 0 || xBase > resolution_ - width ||
        zBase > resolution_ - length) {
        LogRefused("a height block outside the grid");
        return false;
    }
    if (values.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(length)) {
        LogRefused("a height block whose value count is not width times length");
        return false;
    }
    if (!finiteAll(values)) {
        LogRefused("a height block with non-finite heights");
        return false;
    }
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x) {
            std::size_t i = static_cast<std::size_t>(zBase + z) * resolution_ + static_cast<std::size_t>(xBase + x);
            // Both arrays are overwritten without resizing, so the address the live shape reads
            // from stays valid.
            heights_[i] = std::clamp(values[static_cast<std::size_t>(z) * width + x], 0.0f, 1.0f);
            scaled_[i] = heights_[i] * size_.y;
        }
    ++edits_;
    afterInPlaceEdit(xBase, zBase, width, length);
    return true;
}

bool HeightfieldCollider::SetSize(Vector3 size) {
    if (!validSize(size)) {
        LogRefused("a heightfield size that is not positive and finite");
        return false;
    }
    size_ = size;
    for (std::size_t i = 0; i < heights_.size(); ++i) scaled_[i] = heights_[i] * size_.y;
    ++edits_;
    // The shape was also given its height range and grid spacing from the old size, so rewriting
    // the samples in place is not enough here, unlike after a block edit.
    MarkShapeChanged();
    return true;
}

void HeightfieldCollider::afterInPlaceEdit(int xBase, int zBase, int width, int length) {
    // Bullet reads the samples in place: only the ray accelerator needs rebuilding, and
    // resting bodies need a nudge to notice the new ground.
    if (auto* shape = dynamic_cast<btHeightfieldTerrainShape*>(liveShape())) shape->buildAccelerator();
    // The accelerator is refreshed even for a collider outside the world; only the waking of
    // bodies depends on being in it.
    if (!inPhysicsWorld() || width == 0 || length == 0) return;
    if (PhysicsWorld* w = PhysicsWorld::find()) {
        Vector3 origin = transform().position();
        float dx = size_.x / static_cast<float>(resolution_ - 1), dz = size_.z / static_cast<float>(resolution_ - 1);
        // A changed sample tilts the cells on both sides of it, so the box reaches one sample
        // further each way: xBase 3 and width 2 change samples 3 and 4, and the box spans 2 to 5.
        // It covers the full height because the ground may have moved anywhere within it.
        w->WakeBodiesIn(origin + Vector3(static_cast<float>(xBase - 1) * dx, 0, static_cast<float>(zBase - 1) * dz),
                        origin + Vector3(static_cast<float>(xBase + width) * dx, size_.y,
                                         static_cast<float>(zBase + length) * dz));
    }
}

float HeightfieldCollider::GetHeight(int x, int z) const {
    if (x < 0 || z < 0 || x >= resolution_ || z >= resolution_) return 0;
    return heights_[static_cast<std::size_t>(z) * resolution_ + x];
}

std::unique_ptr<btCollisionShape> HeightfieldCollider::BuildShape(Vector3) const {
    if (resolution_ < 2) return std::make_unique<btCompoundShape>();  // no terrain yet
    // The range is the whole box, not the lowest and highest sample, so later block edits stay
    // inside it and the centre used by ShapePose does not shift.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(resolution_, resolution_, scaled_.data(), 0.0f, size_.y,
                                                             1, false);
    float n = static_cast<float>(resolution_ - 1);
    // Bullet spaces samples one unit apart, so a width of 100 with 5 samples needs a scale of 25.
    // The heights are scaled already, hence 1 for y.
    shape->setLocalScaling(btVector3(size_.x / n, 1.0f, size_.z / n));
    shape->buildAccelerator();
    return shape;
}

void HeightfieldCollider::ShapePose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    // Bullet centres a heightfield on its grid and its height range.
    position = transform().position() + Vector3(size_.x * 0.5f, size_.y * 0.5f, size_.z * 0.5f);
    // The sampling methods only subtract the position, so a rotation or scale here would part the
    // physics surface from their answers.
    rotation = Quaternion::identity();
    scale = Vector3::one();
}

bool HeightfieldCollider::SampleSurface(float worldX, float worldZ, float& height, Vector3& normal) const {
    if (resolution_ < 2) return false;
    Vector3 origin = transform().position();
    float n = static_cast<float>(resolution_ - 1);
    float dx = size_.x / n, dz = size_.z / n;
    float gx = (worldX - origin.x) / dx, gz = (worldZ - origin.z) / dz;
    // Written as a negated test so that a NaN coordinate is refused too, before the conversion to
    // int.
    if (!(gx >= 0 && gz >= 0 && gx <= n && gz <= n)) return false;
    // A point on the far edge belongs to the last cell: with resolution 5, gx 4 gives cell 3 and
    // fraction 1, so cx + 1 stays in the grid.
    int cx = std::min(static_cast<int>(gx), resolution_ - 2), cz = std::min(static_cast<int>(gz), resolution_ - 2);
    float fx = gx - static_cast<float>(cx), fz = gz - static_cast<float>(cz);
    float h00 = worldHeight(cx, cz), h10 = worldHeight(cx + 1, cz);
    float h01 = worldHeight(cx, cz + 1), h11 = worldHeight(cx + 1, cz + 1);
    float slopeX, slopeZ;
    // The diagonal is where fx + fz is 1, and each side is interpolated from its own right-angled
    // corner. With h00 0, h10 2, h01 4 and h11 8, the point (0.25, 0.5) gives 2.5 and (0.75, 0.5)
    // gives 4; both formulas agree on the diagonal.
    if (fx + fz <= 1) {
        height = h00 + fx * (h10 - h00) + fz * (h01 - h00);
        slopeX = (h10 - h00) / dx;
        slopeZ = (h01 - h00) / dz;
    } else {
        height = h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
        slopeX = (h11 - h01) / dx;
        slopeZ = (h11 - h10) / dz;
    }
    height += origin.y;
    normal = Vector3(-slopeX, 1, -slopeZ).normalized();
    return true;
}

float HeightfieldCollider::SampleHeight(Vector3 worldPosition) const {
    float h;
    Vector3 n;
    return SampleSurface(worldPosition.x, worldPosition.z, h, n) ? h : transform().position().y;
}

float HeightfieldCollider::SphereSupport(Vector3 centre, float radius, Vector3& contact, Vector3& normal) const {
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    if (resolution_ < 2) return kNone;
    Vector3 origin = transform().position();
    float n = static_cast<float>(resolution_ - 1);
    float dx = size_.x / n, dz = size_.z / n;
    Point2 s{centre.x - origin.x, centre.z - origin.z};
    // Only cells under the sphere's bounding square are visited. Clamping to the grid leaves an
    // empty range when the square misses it entirely.
    int x0 = std::max(0, static_cast<int>(std::floor((s.x - radius) / dx)));
    int x1 = std::min(resolution_ - 2, static_cast<int>(std::floor((s.x + radius) / dx)));
    int z0 = std::max(0, static_cast<int>(std::floor((s.z - radius) / dz)));
    int z1 = std::min(resolution_ - 2, static_cast<int>(std::floor((s.z + radius) / dz)));
    if (x0 > x1 || z0 > z1) return kNone;
    float r2 = radius * radius;
    float best = kNone;
    Point2 bestPoint{0, 0};
    float bestHeight = 0;
    // Each triangle in reach: the highest the sphere's centre must be to clear it. The face
    // touches the sphere on its uphill side; where that point is outside the triangle, the
    // nearest point of the triangle stands in for it.
    auto triangle = [&](Point2 a, float ha, Point2 b, Point2 c, float slopeX, float slopeZ) {
        // A sphere resting on a plane touches it at a horizontal offset of slope times k from its
        // centre. For radius 5 and slopes 0.75 and 0, k is 4 and the offset is 3, which leaves the
        // centre 4 above the contact.
        float k = radius / std::sqrt(1 + slopeX * slopeX + slopeZ * slopeZ);
        Point2 q = closestInTriangle({s.x + slopeX * k, s.z + slopeZ * k}, a, b, c);
        Point2 d = q - s;
        float d2 = dot(d, d);
        // The nearest point is further away horizontally than the radius, so this triangle cannot
        // limit the sphere, and the square root below would get a negative number.
        if (d2 > r2) return;
        // Height of the plane through the triangle at q.
        float hq = ha + (q.x - a.x) * slopeX + (q.z - a.z) * slopeZ;
        float y = hq + std::sqrt(r2 - d2);
        if (y > best) {
            best = y;
            bestPoint = q;
            bestHeight = hq;
        }
    };
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) {
            Point2 p00{cx * dx, cz * dz}, p10{(cx + 1) * dx, cz * dz};
            Point2 p01{cx * dx, (cz + 1) * dz}, p11{(cx + 1) * dx, (cz + 1) * dz};
            float h00 = worldHeight(cx, cz), h10 = worldHeight(cx + 1, cz);
            float h01 = worldHeight(cx, cz + 1), h11 = worldHeight(cx + 1, cz + 1);
            // The right-angled corner goes first because its height anchors the plane, and both
            // slopes are taken along the edges that meet there.
            triangle(p00, h00, p01, p10, (h10 - h00) / dx, (h01 - h00) / dz);
            triangle(p11, h11, p01, p10, (h11 - h01) / dx, (h11 - h10) / dz);
        }
    if (best == kNone) return kNone;
    contact = Vector3(bestPoint.x + origin.x, bestHeight + origin.y, bestPoint.z + origin.z);
    // Measured from the resting height just found; the height passed in as centre.y plays no part
    // in the result.
    Vector3 up{centre.x - contact.x, best + origin.y - contact.y, centre.z - contact.z};
    // With a radius close to zero the contact and the centre coincide, leaving no direction to
    // normalise.
    normal = up.sqrMagnitude() > 1e-12f ? up.normalized() : Vector3::up();
    return best + origin.y;
}

}  // namespace quarry
