#pragma once
// A viewpoint the scene is drawn from. The camera looks along its object's forward (+z)
// with +y up; screen points are pixels with the origin at the bottom-left corner,
// viewport points run 0..1 over the camera's own viewport, and the z of a point is its
// distance in front of the camera along the view axis.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"

namespace quarry {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
public:
    void Awake() override;

    /// Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    /// Clamped to 0.01..179; a non-finite value is refused (logged).
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    /// Must be finite, at least 0.001 and nearer than the far plane; else refused (logged).
    void SetNearClipPlane(float distance);
    /// Must be finite and beyond the near plane; else refused (logged).
    void SetFarClipPlane(float distance);
    /// The viewport as a fraction of the screen (origin bottom-left).
    Rect rect() const { return rect_; }
    /// Cut to the screen; an empty or non-finite viewport is refused (logged).
    void SetRect(Rect normalised);

    /// Cameras draw in increasing depth; later ones on top.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Layers drawn by this camera (bit n = layer n).
    int cullingMask = ~0;
    bool orthographic = false;
    /// Half the viewport height in scene units, for orthographic cameras.
    float orthographicSize = 5.0f;

    /// The viewport in screen pixels (origin bottom-left).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the viewport.
    float aspect() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    /// World to OpenGL eye space (the camera looks down -z there).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    /// OpenGL projection (clip depth -1..1).
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// `viewport.z` is the distance in front of the camera; 0 gives the camera's position
    /// for a perspective camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray from the near plane through a viewport point (z ignored).
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    /// The first enabled camera tagged "MainCamera" in drawing order, or null.
    static Camera* main();
    /// Every enabled camera of the running engine in drawing order (by depth; equal
    /// depths keep the order the cameras were created in).
    static std::vector<Camera*> allCameras();

private:
    /// A viewport point at distance `z` in the camera's own frame (+z forward).
    Vector3 viewportToLocal(Vector3 viewport) const;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect rect_{0, 0, 1, 1};
};

}  // namespace quarry
