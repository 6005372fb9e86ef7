#pragma once
// Rotations as unit quaternions. Euler angles are in degrees and apply z, then x,
// then y (roll, pitch, yaw), which is the order the camera and rig code assume.
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Vector.h"

namespace quarry {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    constexpr bool operator==(const Quaternion&) const = default;

    constexpr Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y,
                w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x,
                w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Quaternion& operator*=(const Quaternion& r) { return *this = *this * r; }

    /// Rotates a vector.
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    Quaternion normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        if (m < Mathf::Epsilon) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

    static Quaternion Inverse(const Quaternion& q) {
        float n = Dot(q, q);
        if (n < Mathf::Epsilon) return identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }

    /// Rotation of `angle` degrees about `axis`.
    static Quaternion AngleAxis(float angle, Vector3 axis) {
        Vector3 a = axis.normalized();
        if (a.sqrMagnitude() == 0.0f) return identity();
        float h = angle * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }

    /// Rotation from Euler angles in degrees: z about forward, then x about right, then y about up.
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const {
        Quaternion q = normalized();
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z), m01 = 2.0f * (q.x * q.y - q.z * q.w);
        float m02 = 2.0f * (q.x * q.z + q.y * q.w), m12 = 2.0f * (q.y * q.z - q.x * q.w);
        float m20 = 2.0f * (q.x * q.z - q.y * q.w), m21 = 2.0f * (q.y * q.z + q.x * q.w);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        // Pitch from atan2 rather than asin: asin loses about half the digits near +-90.
        float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
        float ex = std::atan2(-m12, cosPitch);
        float ey, ez;
        if (cosPitch > 1e-5f) {
            ey = std::atan2(m02, m22);
            // Roll from the full-size elements left after undoing the yaw, so that near the
            // poles it makes up exactly for whatever yaw the small elements gave.
            float sy = std::sin(ey), cy = std::cos(ey);
            ez = std::atan2(sy * m21 - cy * m01, cy * m00 - sy * m20);
        } else {
            // Looking straight up or down: roll folds into yaw.
            ey = std::atan2(-m20, m00);
            ez = 0.0f;
        }
        auto wrap = [](float deg) {
            float r = Mathf::Repeat(deg, 360.0f);
            return r >= 360.0f ? 0.0f : r;
        };
        return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
    }

    /// Rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up()) {
        Vector3 f = forward.normalized();
        if (f.sqrMagnitude() == 0.0f) return identity();
        Vector3 r = Vector3::Cross(up, f);
        if (r.sqrMagnitude() < 1e-10f) {
            // Up is parallel to forward: any perpendicular right will do.
            r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
        }
        r = r.normalized();
        Vector3 u = Vector3::Cross(f, r);
        return FromBasis(r, u, f);
    }

    /// Rotation whose columns are the given orthonormal axes.
    static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
        float m00 = r.x, m01 = u.x, m02 = f.x;
        float m10 = r.y, m11 = u.y, m12 = f.y;
        float m20 = r.z, m21 = u.z, m22 = f.z;
        float trace = m00 + m11 + m22;
        Quaternion q;
        if (trace > 0.0f) {
            float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.normalized();
    }

    static Quaternion FromToRotation(Vector3 from, Vector3 to) {
        Vector3 a = from.normalized(), b = to.normalized();
        float d = Vector3::Dot(a, b);
        if (d >= 1.0f - 1e-6f) return identity();
        if (d <= -1.0f + 1e-6f) {
            Vector3 axis = Vector3::Cross(Vector3::right(), a);
            if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
            return AngleAxis(180.0f, axis);
        }
        Vector3 c = Vector3::Cross(a, b);
        return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
    }

    /// Angle between two rotations, in degrees.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        float d = std::fmin(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }

    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
        float d = Dot(a, b);
        if (d < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        if (d > 0.9995f) return LerpUnclamped(a, b, t);
        float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
        float s = std::sin(theta);
        float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
        return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
            .normalized();
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t) {
        if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        float angle = Angle(from, to);
        if (angle == 0.0f) return to;
        return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
    }
};

}  // namespace quarry
