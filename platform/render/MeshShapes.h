#pragma once
// Meshes built in code: the primitive shapes and a height grid, each centred on the
// origin (the plane and the grid lie in the x-z plane facing up), with normals and
// texture coordinates. Segment counts are clamped to 3..256; negative or non-finite
// sizes are taken as their magnitude or 1.
#include <memory>
#include <span>

#include "platform/render/Mesh.h"

namespace quarry {

struct MeshShapes {
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// `height` is the full length including both caps (at least 2 x radius), along y.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// Base at y = -height / 2, apex at +height / 2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    /// `subdivisions` quads along each side (1..256).
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    /// A grid of resolution x resolution heights, row by row along z (heights[z * res + x]),
    /// spanning size.x by size.z with heights scaled by size.y. Anything but res * res
    /// heights, or a resolution outside 2..4097, gives an empty mesh (logged).
    static std::shared_ptr<Mesh> Heightfield(std::span<const float> heights, int resolution, Vector3 size);
};

}  // namespace quarry
