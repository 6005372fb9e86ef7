/*
 * Holds a line's points and gives them, its width and its bounds to callers. Points are stored as
 * set and converted to world space only when read through WorldPositions.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

// Shrinking drops points from the end and keeps the rest; a negative count empties the line.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(Concat("line renderer on '", name(), "': no point ", index, " (", positionCount(), " points)"));
        return Vector3::zero();
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(Concat("line renderer on '", name(), "': no point ", index, " to set (", positionCount(),
                               " points)"));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_) out.push_back(transform().TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> points = WorldPositions();
    // An empty line still gets a zero-size box, placed at its object.
    if (points.empty()) return Bounds(transform().position(), Vector3::zero());
    // Starts from a real point, as a default box could wrongly take in the world origin.
    Bounds b(points[0], Vector3::zero());
    for (const Vector3& p : points) b.Encapsulate(p);
    // The absolute value stops a negative width from shrinking the box.
    b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)));
    return b;
}

}  // namespace quarry
