/*
 * Generates primitive meshes by filling a Builder with vertices and triangles and then moving its
 * lists into a Mesh. Sphere, capsule, cylinder and cone are profiles turned around the y axis by
 * Revolve, with Cap closing flat ends; box, plane and height grid place their quads directly.
 * Shapes need not care about winding, because tri turns each triangle to face the outward
 * direction it is given.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace quarry {

namespace {

// Zero is finite and passes through, so a shape can be flat; its collapsed triangles are then left
// out by tri.
float Size(float v, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::fabs(v);
}

int Segments(int n) { return std::clamp(n, 3, 256); }

/// Collects geometry; triangles are turned to face `outward`.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;

    int add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<int>(v.size()) - 1;
    }
    // Corners may come in either order: when their cross product points against `outward`, b and c
    // are swapped. `outward` needs only the right side, not unit length.
    void tri(int a, int b, int c, Vector3 outward) {
        Vector3 cross = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // The cross product is twice the area, so a squared length under 1e-14 means an area below
        // 5e-8. The vertices stay in the list even when their triangle is dropped.
        if (cross.sqrMagnitude() < 1e-14f) return;  // collapsed at a pole or apex
        if (Vector3::Dot(cross, outward) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    /// Quad a-b-c-d in order around its edge.
    void quad(int a, int b, int c, int d, Vector3 outward) {
        tri(a, b, c, outward);
        tri(a, c, d, outward);
    }
    // Vertices must be set first, as the mesh checks the other lists against their count. The
    // lists are moved out, so a Builder makes one mesh.
    std::shared_ptr<Mesh> mesh(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

/// A band of rings around the y axis; each ring is (y, radius, normal at that ring).
struct Ring {
    float y, radius;
    float ny, nr;  // normal: ny up, nr outward in the x-z plane
    float v;       // texture v
};

// Rings must run in order along the profile, since each is joined to the next. Every ring holds
// segments + 1 points: the last repeats the first position with texture u = 1, so the texture
// closes without running backwards across the seam.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
    // Indices count from here, so a band can be added to a builder that already holds vertices.
    int first = static_cast<int>(b.v.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * Mathf::PI * s / segments;
            float cx = std::cos(a), sz = std::sin(a);
            b.add({r.radius * cx, r.y, r.radius * sz}, Vector3{r.nr * cx, r.ny, r.nr * sz}.normalized(),
                  {static_cast<float>(s) / segments, r.v});
        }
    int stride = segments + 1;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            int a = first + static_cast<int>(i) * stride + s;
            int c = a + stride;
            // The normals of two opposite corners add up to a direction through the middle of the
            // quad, which is enough to tell outside from inside.
            Vector3 out = b.n[static_cast<std::size_t>(a)] + b.n[static_cast<std::size_t>(c + 1)];
            b.quad(a, a + 1, c + 1, c, out);
        }
}

/// A flat disc at height y facing up (dir 1) or down (dir -1).
void Cap(Builder& b, float y, float radius, int segments, float dir) {
    // The rim gets its own vertices instead of sharing the side's, because its normals point along
    // y and the edge has to stay sharp.
    Vector3 normal{0, dir, 0};
    int centre = b.add({0, y, 0}, normal, {0.5f, 0.5f});
    int first = static_cast<int>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Mathf::PI * s / segments;
        b.add({radius * std::cos(a), y, radius * std::sin(a)}, normal,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) b.tri(centre, first + s, first + s + 1, normal);
}

}  // namespace

std::shared_ptr<Mesh> MeshShapes::Box(Vector3 size) {
    Vector3 h{Size(size.x, 1) / 2, Size(size.y, 1) / 2, Size(size.z, 1) / 2};
    Builder b;
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Four vertices per face, 24 in all, let each face have its own flat normal and full 0..1
    // texture square.
    for (const auto& f : faces) {
        Vector3 n = f[0], u = f[1], w = f[2];
        auto corner = [&](float su, float sw) {
            // Builds the corner on a cube from -1 to 1, then scales it by the half sizes. On the
            // +x face, su = -1 and sw = 1 give (1, 1, -1), which becomes (h.x, h.y, -h.z).
            Vector3 p = Vector3::Scale(n + u * su + w * sw, h);
            return b.add(p, n, {(su + 1) / 2, (sw + 1) / 2});
        };
        // The corners go around the edge, as quad requires; swapping the last two would make the
        // triangles overlap.
        int a = corner(-1, -1), c1 = corner(1, -1), c2 = corner(1, 1), d = corner(-1, 1);
        b.quad(a, c1, c2, d, n);
    }
    return b.mesh("Box");
}

std::shared_ptr<Mesh> MeshShapes::Sphere(float radius, int segments, int rings) {
    float r = Size(radius, 0.5f);
    segments = Segments(segments);
    rings = std::clamp(rings, 2, 256);
    std::vector<Ring> band;
    // Runs from the south pole to the north, both included: 16 rings give 17 circles, and with 24
    // segments 17 x 25 = 425 vertices.
    for (int i = 0; i <= rings; ++i) {
        float lat = -Mathf::PI / 2 + Mathf::PI * i / rings;
        band.push_back({r * std::sin(lat), r * std::cos(lat), std::sin(lat), std::cos(lat),
                        static_cast<float>(i) / rings});
    }
    Builder b;
    Revolve(b, band, segments);
    return b.mesh("Sphere");
}

std::shared_ptr<Mesh> MeshShapes::Capsule(float radius, float height, int segments) {
    float r = Size(radius, 0.5f);
    // A height below the two caps is raised to 2 x radius, which leaves no straight part and makes
    // a sphere.
    float total = std::max(Size(height, 2.0f), 2 * r);
    float half = total / 2 - r;  // half the straight part
    segments = Segments(segments);
    int capRings = std::max(2, segments / 4);
    std::vector<Ring> band;
    for (int i = 0; i <= capRings; ++i) {  // bottom cap, south pole to equator
        float lat = -Mathf::PI / 2 + (Mathf::PI / 2) * i / capRings;
        float y = -half + r * std::sin(lat);
        // Texture v follows height rather than latitude. With radius 0.5 and height 2 the lower
        // equator is at y = -0.5, so v = (-0.5 + 1) / 2 = 0.25.
        band.push_back({y, r * std::cos(lat), std::sin(lat), std::cos(lat), (y + total / 2) / total});
    }
    // The equator appears again, raised to +half. The band between the two equators is the
    // straight side, which needs no code of its own.
    for (int i = 0; i <= capRings; ++i) {  // top cap, equator to north pole
        float lat = (Mathf::PI / 2) * i / capRings;
        float y = half + r * std::sin(lat);
        band.push_back({y, r * std::cos(lat), std::sin(lat), std::cos(lat), (y + total / 2) / total});
    }
    Builder b;
    Revolve(b, band, segments);
    return b.mesh("Capsule");
}

std::shared_ptr<Mesh> MeshShapes::Cylinder(float radius, float height, int segments) {
    float r = Size(radius, 0.5f), h = Size(height, 2.0f) / 2;
    segments = Segments(segments);
    Builder b;
    Revolve(b, {{-h, r, 0, 1, 0}, {h, r, 0, 1, 1}}, segments);
    Cap(b, h, r, segments, 1);
    Cap(b, -h, r, segments, -1);
    return b.mesh("Cylinder");
}

std::shared_ptr<Mesh> MeshShapes::Cone(float radius, float height, int segments) {
    float r = Size(radius, 0.5f), h = Size(height, 1.0f);
    segments = Segments(segments);
    // The side's normal leans up by the slope: (h, r) normalised in (radial, up).
    float len = std::sqrt(h * h + r * r);
    // For radius 0.5 and height 1, len is about 1.118, giving nr = 0.894 and ny = 0.447. A cone of
    // zero size takes a sideways normal instead of dividing by zero.
    float nr = len > 0 ? h / len : 1, ny = len > 0 ? r / len : 0;
    Builder b;
    // The apex is a full ring of radius 0, so each segment keeps its own normal there.
    Revolve(b, {{-h / 2, r, ny, nr, 0}, {h / 2, 0, ny, nr, 1}}, segments);
    Cap(b, -h / 2, r, segments, -1);
    return b.mesh("Cone");
}

std::shared_ptr<Mesh> MeshShapes::Plane(float width, float depth, int subdivisions) {
    float w = Size(width, 10), d = Size(depth, 10);
    int n = std::clamp(subdivisions, 1, 256);
    Builder b;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
            b.add({(u - 0.5f) * w, 0, (v - 0.5f) * d}, Vector3::up(), {u, v});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 vertices long. With n = 2, the cell at x = 1, z = 1 has a = 4 and the
            // corners 4, 5, 8, 7.
            int a = z * (n + 1) + x;
            b.quad(a, a + 1, a + n + 2, a + n + 1, Vector3::up());
        }
    return b.mesh("Plane");
}

std::shared_ptr<Mesh> MeshShapes::Heightfield(std::span<const float> heights, int resolution, Vector3 size) {
    auto empty = std::make_shared<Mesh>();
    empty->name = "Heightfield";
    // The range check comes first, so the product is taken only for a sensible resolution, and n -
    // 1 below is at least 1.
    if (resolution < 2 || resolution > 4097 ||
        heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
        Debug::LogError(Concat("height grid refused: ", heights.size(), " heights for resolution ", resolution,
                               " (needs resolution x resolution, resolution 2 to 4097)"));
        return empty;
    }
    // The height scale keeps its sign, unlike the other two: a negative size.y turns hills into
    // hollows.
    float sx = Size(size.x, 1), sy = std::isfinite(size.y) ? size.y : 1.0f, sz = Size(size.z, 1);
    int n = resolution;
    Builder b;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float h = heights[static_cast<std::size_t>(z * n + x)];
            if (!std::isfinite(h)) h = 0;
            float u = static_cast<float>(x) / (n - 1), v = static_cast<float>(z) / (n - 1);
            b.add({(u - 0.5f) * sx, h * sy, (v - 0.5f) * sz}, Vector3::up(), {u, v});
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            int a = z * n + x;
            // A grid cell always covers area seen from above, so "up" orients every triangle.
            b.quad(a, a + 1, a + n + 1, a + n, Vector3::up());
        }
    auto mesh = b.mesh("Heightfield");
    // The up normals given above only fill the list; the real ones depend on neighbouring heights
    // and can be found once the triangles exist.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace quarry
