#pragma once
// 4x4 float matrices, stored column by column as OpenGL expects, so data() can be
// uploaded without transposing. Transforms act on column vectors: (A * B) * p = A * (B * p).
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace quarry {

struct Matrix4x4 {
    /// Element (row r, column c) is m[c * 4 + r].
    float m[16] = {};

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr const float* data() const { return m; }
    constexpr bool operator==(const Matrix4x4&) const = default;

    constexpr Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr void SetColumn(int c, Vector4 v) {
        m[c * 4] = v.x;
        m[c * 4 + 1] = v.y;
        m[c * 4 + 2] = v.z;
        m[c * 4 + 3] = v.w;
    }
    /// The translation part.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.m[c * 4 + row] = m[row] * b.m[c * 4] + m[4 + row] * b.m[c * 4 + 1] +
                                   m[8 + row] * b.m[c * 4 + 2] + m[12 + row] * b.m[c * 4 + 3];
        return r;
    }
    constexpr Vector4 operator*(Vector4 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }

    /// Transforms a point, dividing by w (use for projections).
    Vector3 MultiplyPoint(Vector3 p) const {
        Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
        float inv = 1.0f / r.w;
        return {r.x * inv, r.y * inv, r.z * inv};
    }
    /// Transforms a point by the affine part only (faster; use for TRS matrices).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// Transforms a direction: no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
                m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
        return r;
    }

    float determinant() const {
        float s0 = m[0] * m[5] - m[4] * m[1], s1 = m[0] * m[9] - m[8] * m[1], s2 = m[0] * m[13] - m[12] * m[1];
        float s3 = m[4] * m[9] - m[8] * m[5], s4 = m[4] * m[13] - m[12] * m[5], s5 = m[8] * m[13] - m[12] * m[9];
        float c5 = m[10] * m[15] - m[14] * m[11], c4 = m[6] * m[15] - m[14] * m[7], c3 = m[6] * m[11] - m[10] * m[7];
        float c2 = m[2] * m[15] - m[14] * m[3], c1 = m[2] * m[11] - m[10] * m[3], c0 = m[2] * m[7] - m[6] * m[3];
        return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    }

    /// General inverse. Returns false and leaves `out` untouched when the matrix is singular.
    bool Invert(Matrix4x4& out) const {
        // Cofactors from 2x2 sub-determinants of the upper and lower row pairs.
        float s0 = m[0] * m[5] - m[4] * m[1], s1 = m[0] * m[9] - m[8] * m[1], s2 = m[0] * m[13] - m[12] * m[1];
        float s3 = m[4] * m[9] - m[8] * m[5], s4 = m[4] * m[13] - m[12] * m[5], s5 = m[8] * m[13] - m[12] * m[9];
        float c5 = m[10] * m[15] - m[14] * m[11], c4 = m[6] * m[15] - m[14] * m[7], c3 = m[6] * m[11] - m[10] * m[7];
        float c2 = m[2] * m[15] - m[14] * m[3], c1 = m[2] * m[11] - m[10] * m[3], c0 = m[2] * m[7] - m[6] * m[3];
        float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
        if (det == 0.0f || !std::isfinite(det)) return false;
        float k = 1.0f / det;
        // a(r, c) reads the element at row r, column c.
        auto a = [this](int r, int c) { return m[c * 4 + r]; };
        Matrix4x4 r;
        r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
        r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
        r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
        r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
        r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
        r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
        r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
        r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
        r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
        r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
        r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
        r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
        r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
        r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
        r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
        r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
        out = r;
        return true;
    }
    /// General inverse; the zero matrix when the matrix is singular.
    Matrix4x4 inverse() const {
        Matrix4x4 r;
        return Invert(r) ? r : zero();
    }

    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r = identity();
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        r.m[15] = 1.0f;
        return r;
    }
    /// Rotation matrix of a (normalised) quaternion.
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }

    /// Translation * rotation * scale: scales, then rotates, then moves a point.
    static Matrix4x4 TRS(Vector3 pos, const Quaternion& rotation, Vector3 scale) {
        Quaternion q = rotation.normalized();
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
        r.m[1] = 2.0f * (xy + wz) * scale.x;
        r.m[2] = 2.0f * (xz - wy) * scale.x;
        r.m[4] = 2.0f * (xy - wz) * scale.y;
        r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
        r.m[6] = 2.0f * (yz + wx) * scale.y;
        r.m[8] = 2.0f * (xz + wy) * scale.z;
        r.m[9] = 2.0f * (yz - wx) * scale.z;
        r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
        r.m[12] = pos.x;
        r.m[13] = pos.y;
        r.m[14] = pos.z;
        r.m[15] = 1.0f;
        return r;
    }

    /// The rotation of a TRS matrix with positive scale.
    Quaternion rotation() const {
        Vector3 r = Vector3{m[0], m[1], m[2]}.normalized();
        Vector3 u = Vector3{m[4], m[5], m[6]}.normalized();
        Vector3 f = Vector3{m[8], m[9], m[10]}.normalized();
        return Quaternion::FromBasis(r, u, f);
    }

    /// Object-to-world matrix of something at `from` whose forward (+z) faces `to`.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up()) {
        return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
    }

    /// View matrix of a camera at `position` with `rotation`, in OpenGL's eye space:
    /// camera right is +x, up is +y and the camera looks down -z.
    static Matrix4x4 WorldToCamera(Vector3 position, const Quaternion& rotation) {
        Quaternion inv = Quaternion::Inverse(rotation.normalized());
        return Scale({1.0f, 1.0f, -1.0f}) * TRS(inv * -position, inv, Vector3::one());
    }

    /// OpenGL perspective projection: vertical field of view in degrees, clip depth in [-1, 1].
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
        float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
        float depth = zNear - zFar;
        Matrix4x4 r;
        r.m[0] = f / aspect;
        r.m[5] = f;
        r.m[10] = (zFar + zNear) / depth;
        r.m[11] = -1.0f;
        r.m[14] = 2.0f * zFar * zNear / depth;
        return r;
    }

    /// OpenGL orthographic projection of the eye-space box onto clip space [-1, 1]^3.
    static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Matrix4x4 r;
        r.m[0] = 2.0f / (right - left);
        r.m[5] = 2.0f / (top - bottom);
        r.m[10] = -2.0f / (zFar - zNear);
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        r.m[14] = -(zFar + zNear) / (zFar - zNear);
        r.m[15] = 1.0f;
        return r;
    }
};

}  // namespace quarry
