/*
 * Holds a checked triangle mesh and turns it into a Bullet shape at the requested scale: a hull of
 * the vertices when convex, a triangle tree when concave, or an empty compound when there is
 * nothing to build. Bullet reads concave mesh arrays in place, so each such shape owns its scaled
 * copies and does not depend on the collider's own vectors.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletCollisionCommon.h>

namespace quarry {
namespace {

/// Scaled copies of the mesh arrays, which Bullet reads in place for the shape's life.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

class OwnedMeshShape final : public btBvhTriangleMeshShape {
public:
    // The array's address is taken before ownership moves into the member, and it stays the same
    // because only the pointer moves.
    explicit OwnedMeshShape(std::unique_ptr<MeshData> data)
        : btBvhTriangleMeshShape(&data->array, true), data_(std::move(data)) {}

private:
    std::unique_ptr<MeshData> data_;
};

}  // namespace

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    for (const Vector3& v : vertices)
        if (!v.isFinite()) {
            LogRefused("a mesh with non-finite vertices");
            return false;
        }
    if (triangles.size() % 3 != 0) {
        LogRefused("a mesh whose index count is not a multiple of three");
        return false;
    }
    for (int i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            LogRefused("a mesh with a vertex index out of range");
            return false;
        }
    // Nothing is stored until every check has passed, so a refused mesh leaves the old one whole.
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    MarkShapeChanged();
    return true;
}

void MeshCollider::SetConvex(bool on) {
    if (on == convex_) return;
    convex_ = on;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) const {
    // The hull needs only vertices, so a convex mesh without triangles still gets a shape.
    if (convex_ && !vertices_.empty()) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : vertices_)
            hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        // Each point was added with its bounds update turned off, so the box is computed once
        // here.
        hull->recalcLocalAabb();
        return hull;
    }
    if (triangles_.empty()) return std::make_unique<btCompoundShape>();  // nothing to strike
    auto data = std::make_unique<MeshData>();
    data->vertices.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        data->vertices.push_back(v.x * scale.x);
        data->vertices.push_back(v.y * scale.y);
        data->vertices.push_back(v.z * scale.z);
    }
    data->indices = triangles_;
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(vertices_.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    mesh.m_vertexStride = 3 * sizeof(btScalar);
    data->array.addIndexedMesh(mesh, PHY_INTEGER);
    // The constructor builds the tree from the arrays, so they must be filled and registered by
    // now.
    return std::make_unique<OwnedMeshShape>(std::move(data));
}

}  // namespace quarry
