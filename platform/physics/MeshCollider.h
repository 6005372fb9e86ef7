#pragma once
// A triangle mesh given in the object's own axes. Concave meshes are for static and
// kinematic geometry; `convex` wraps the vertices in their convex hull, which is what
// a moving body can carry.
#include <vector>

#include "platform/physics/Collider.h"

namespace quarry {

class MeshCollider final : public Collider {
public:
    /// Replaces the mesh: three vertex indices per triangle. Bad input (non-finite
    /// vertices, an index count not a multiple of three, indices out of range) is
    /// refused with one log line and leaves the mesh unchanged.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool convex() const { return convex_; }
    void SetConvex(bool on);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace quarry
