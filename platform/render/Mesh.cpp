/*
 * Keeps vertex attributes and triangle indices consistent while each list is replaced on its own.
 * Normals, colours and texture coordinates are either empty or as long as the vertex list, and
 * every stored index names a vertex. Vertices therefore go in first, since the other setters check
 * against them.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"

namespace quarry {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    std::size_t n = vertices_.size();
    // Attributes survive a change of positions only when the count stays the same; otherwise they
    // are emptied and must be set again.
    if (normals_.size() != n) normals_.clear();
    if (colors_.size() != n) colors_.clear();
    if (uv_.size() != n) uv_.clear();
    std::vector<int> kept;
    kept.reserve(triangles_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // One bad corner drops the whole triangle. With 4 vertices left, (0, 1, 2) stays and (2,
        // 3, 4) goes.
        if (static_cast<std::size_t>(a) < n && static_cast<std::size_t>(b) < n && static_cast<std::size_t>(c) < n)
            kept.insert(kept.end(), {a, b, c});
    }
    if (kept.size() != triangles_.size())
        Debug::LogError(Concat("mesh '", name, "': ", (triangles_.size() - kept.size()) / 3,
                               " triangles dropped: they named vertices past the new count ", n));
    triangles_ = std::move(kept);
    RecalculateBounds();
    ++version_;
}

bool Mesh::sizeMatches(std::size_t n, const char* what) const {
    // An empty list passes at any vertex count: it is how a caller removes an attribute.
    if (n == vertices_.size() || n == 0) return true;
    Debug::LogError(Concat("mesh '", name, "': ", n, " ", what, " refused for ", vertices_.size(), " vertices"));
    return false;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!sizeMatches(normals.size(), "normals")) return false;
    normals_ = std::move(normals);
    ++version_;
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!sizeMatches(colors.size(), "colours")) return false;
    colors_ = std::move(colors);
    ++version_;
    return true;
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
    if (!sizeMatches(uv.size(), "texture coordinates")) return false;
    uv_ = std::move(uv);
    ++version_;
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError(Concat("mesh '", name, "': ", triangles.size(), " triangle indices is not a multiple of 3"));
        return false;
    }
    // All indices are checked before the move, so a refused list leaves the old triangles in
    // place.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices_.size()) {
            Debug::LogError(Concat("mesh '", name, "': triangle index ", triangles[i], " at ", i,
                                   " names no vertex (", vertices_.size(), " vertices)"));
            return false;
        }
    triangles_ = std::move(triangles);
    ++version_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

bool Mesh::SetBounds(const Bounds& bounds) {
    const Vector3& e = bounds.extents;
    if (!bounds.center.isFinite() || !e.isFinite() || e.x < 0 || e.y < 0 || e.z < 0) {
        Debug::LogError(Concat("mesh '", name, "': refused bounds with a non-finite or negative size"));
        return false;
    }
    // The version stays as it is, because the box changes no vertex data.
    bounds_ = bounds;
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Faces add up per vertex index, so vertices at the same position but with different indices
    // keep separate normals and a hard edge between them.
    std::vector<Vector3> sum(vertices_.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles_[i]), b = static_cast<std::size_t>(triangles_[i + 1]),
             c = static_cast<std::size_t>(triangles_[i + 2]);
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (Vector3& n : sum) n = n.normalized();
    normals_ = std::move(sum);
    ++version_;
}

}  // namespace quarry
