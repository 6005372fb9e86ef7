#pragma once
// Triangle geometry in CPU memory. Front faces wind clockwise seen from outside (the
// camera's view is left-handed: x right, y up, z forward), so Cross(b - a, c - a) of a
// triangle points out of the surface; the GL renderer sets its front face to match.
// Meshes are shared by std::shared_ptr between filters and renderers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"

namespace quarry {

class Mesh {
public:
    std::string name;
    /// A coarser stand-in of the same shape and size, drawn instead of this mesh where it
    /// covers only a few pixels on screen; none by default.
    std::shared_ptr<Mesh> lowDetail;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    /// Replaces the positions and recomputes the bounds. Triangles that now point past the
    /// end are dropped (logged).
    void SetVertices(std::vector<Vector3> vertices);
    /// Per-vertex normals; a list whose length is not the vertex count is refused (logged).
    bool SetNormals(std::vector<Vector3> normals);
    bool SetColors(std::vector<Color> colors);
    bool SetUV(std::vector<Vector2> uv);
    /// Refused (logged, nothing changed) unless the count is a multiple of 3 and every index
    /// names a vertex.
    bool SetTriangles(std::vector<int> triangles);
    /// Empties the mesh.
    void Clear();

    /// Box around every vertex (object space), or the box last set by SetBounds.
    const Bounds& bounds() const { return bounds_; }
    /// Fixed bounds (object space) for culling, kept until the vertices change or
    /// RecalculateBounds: for meshes whose vertices move in a shader. A box with a
    /// non-finite or negative extent is refused (logged).
    bool SetBounds(const Bounds& bounds);
    void RecalculateBounds();
    /// Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    /// Changes whenever the geometry does, for the renderer's next upload.
    std::uint32_t version() const { return version_; }

private:
    bool sizeMatches(std::size_t n, const char* what) const;

    std::vector<Vector3> vertices_, normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint32_t version_ = 1;
};

}  // namespace quarry
