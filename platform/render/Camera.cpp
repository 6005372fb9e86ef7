/*
 * Registers each camera with the render system and converts points between world, camera-local,
 * viewport and screen space. The setters refuse or clamp bad values, so the projection code can
 * rely on the stored planes, angle and viewport. Screen conversions go through viewport space, and
 * pixelRect ties both to the current screen size. Nothing derived is cached: matrices, aspect and
 * rays are recomputed from the transform and screen on each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace quarry {

void Camera::Awake() { RenderSystem::Get().Register(*this); }

// The finite check comes first because clamping would turn an infinite angle into a limit. The
// clamp keeps the half-angle tangent above zero, which WorldToViewportPoint divides by, and short
// of its blow-up at 180 degrees.
void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        Debug::LogError(Concat("camera '", name(), "': field of view ", degrees, " refused"));
        return;
    }
    fieldOfView_ = Mathf::Clamp(degrees, 0.01f, 179.0f);
}

// Near must stay below far after every call, so the order of two changes matters. Going from
// 0.3..1000 to 2000..5000 needs the far plane set first; going to 0.1..0.2 needs the near plane
// first.
void Camera::SetNearClipPlane(float distance) {
    if (!std::isfinite(distance) || distance < 0.001f || distance >= far_) {
        Debug::LogError(Concat("camera '", name(), "': near plane ", distance, " refused (far plane is ", far_, ")"));
        return;
    }
    near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!std::isfinite(distance) || distance <= near_) {
        Debug::LogError(Concat("camera '", name(), "': far plane ", distance, " refused (near plane is ", near_, ")"));
        return;
    }
    far_ = distance;
}

// Cuts the edges rather than the size: x = -0.5 with width 1 has edges -0.5 and 0.5, which become
// 0 and 0.5, so half the width remains. A rectangle wholly outside collapses to equal edges and is
// refused, leaving the old viewport.
void Camera::SetRect(Rect r) {
    float x0 = Mathf::Clamp01(r.xMin()), y0 = Mathf::Clamp01(r.yMin());
    float x1 = Mathf::Clamp01(r.xMax()), y1 = Mathf::Clamp01(r.yMax());
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)) ||
        !(x1 > x0 && y1 > y0)) {
        Debug::LogError(Concat("camera '", name(), "': viewport (", r.x, ", ", r.y, ", ", r.width, ", ", r.height,
                               ") refused: it covers no part of the screen"));
        return;
    }
    rect_ = Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

// Rounded to whole pixels and at least 1, even for a sliver of a viewport; aspect and the point
// conversions use the unrounded pixelRect.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToCamera(transform().position(), transform().rotation());
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_);
}

// Undone by WorldToViewportPoint, so the two must change together. With a 90 degree field of view
// and aspect 1, viewport (1, 0.5) at z = 10 gives (10, 0, 10). An orthographic camera's x and y
// don't depend on z.
Vector3 Camera::viewportToLocal(Vector3 v) const {
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    float t = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    return {nx * t * aspect() * v.z, ny * t * v.z, v.z};
}

// Uses only position and rotation, so the object's scale has no effect. A point behind a
// perspective camera divides by a negative depth and comes out mirrored, possibly inside 0..1;
// callers must check that z is positive.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float sx, sy;
    if (orthographic) {
        sx = orthographicSize * aspect();
        sy = orthographicSize;
    } else {
        // A point in the camera's own plane has no projection; keep the division finite.
        float d = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
        float tn = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        sx = tn * aspect() * d;
        sy = tn * d;
    }
    return {local.x / sx * 0.5f + 0.5f, local.y / sy * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = pixelRect();
    return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * viewportToLocal(viewport);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform& t = transform();
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    // Orthographic rays are all parallel to forward, while perspective rays fan out from the
    // camera's position. That difference is nonzero because the near distance is, but it is not
    // unit length here.
    Vector3 dir = orthographic ? t.forward() : onNear - t.position();
    return Ray(onNear, dir);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* system = RenderSystem::Find();
    if (!system) return {};
    std::vector<Camera*> out;
    system->ActiveCamerasInOrder(out);
    return out;
}

Camera* Camera::main() {
    // Asked every frame by game code: the first tagged camera in drawing order, found
    // without building the list.
    RenderSystem* system = RenderSystem::Find();
    if (!system) return nullptr;
    // Keeps its storage between calls on a thread, so this relies on ActiveCamerasInOrder
    // replacing the earlier contents.
    thread_local std::vector<Camera*> ordered;
    system->ActiveCamerasInOrder(ordered);
    for (Camera* c : ordered)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace quarry
