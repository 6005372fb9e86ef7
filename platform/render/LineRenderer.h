#pragma once
// A strip through a list of points (bullet tracers, beams), widened toward the camera
// by the renderer.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/Renderer.h"

namespace quarry {

class LineRenderer final : public Renderer {
public:
    /// Points are world positions when true, else in this object's space.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows (new points at the origin) or cuts the list; negative counts are taken as 0.
    void SetPositionCount(int count);
    /// Point `index`; the origin (logged) when out of range.
    Vector3 GetPosition(int index) const;
    /// Sets point `index`; out of range is logged and ignored.
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    /// The width at `t` along the line (0 start, 1 end).
    float WidthAt(float t) const;
    /// The points in world space, whatever `useWorldSpace` says.
    std::vector<Vector3> WorldPositions() const;

    /// Box around the points, widened by the larger width.
    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace quarry
