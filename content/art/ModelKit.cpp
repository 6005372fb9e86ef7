/*
 * Builds scene parts from five unit meshes made once in the constructor. Part, Limb and Pivot
 * create an object for each piece, while Placed and Between only describe pieces that Merge bakes
 * into one mesh for MergedPart. Materials are cached in two maps, by colour and by key, and shared
 * between callers. The textures, grass and curves come from static functions that touch no kit
 * state and give the same result for the same arguments.
 */
#include "content/art/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace quarry {

namespace {

constexpr int kTextureSide = 64;

// Colours that agree in all four 8-bit channels get the same key, and so the same material from
// Solid.
std::uint32_t Key(Color c) {
    Color32 k = Color32::From(c);
    return static_cast<std::uint32_t>(k.r) << 24 | static_cast<std::uint32_t>(k.g) << 16 |
           static_cast<std::uint32_t>(k.b) << 8 | k.a;
}

}  // namespace

ModelKit::ModelKit() {
    // The slot is the enum's value, so a new Shape needs a mesh here and a larger meshes_ array.
    meshes_[static_cast<int>(Shape::Box)] = MeshShapes::Box({1, 1, 1});
    meshes_[static_cast<int>(Shape::Sphere)] = MeshShapes::Sphere(0.5f, 16, 10);
    meshes_[static_cast<int>(Shape::Cylinder)] = MeshShapes::Cylinder(0.5f, 1.0f, 12);
    meshes_[static_cast<int>(Shape::Cone)] = MeshShapes::Cone(0.5f, 1.0f, 12);
    // A capsule twice as tall as wide; Part halves its height scale to match.
    meshes_[static_cast<int>(Shape::Capsule)] = MeshShapes::Capsule(0.5f, 2.0f, 12);
}

const std::shared_ptr<Mesh>& ModelKit::mesh(Shape shape) const { return meshes_[static_cast<int>(shape)]; }

std::shared_ptr<Material> ModelKit::Solid(Color c) {
    // The map makes an empty slot on the first request, filled below. Changing the returned
    // material changes every part that uses it.
    auto& slot = solids_[Key(c)];
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->SetColor(c);
    }
    return slot;
}

std::shared_ptr<Material> ModelKit::Textured(const std::string& key, const std::shared_ptr<Texture2D>& texture,
                                             Vector2 tiling) {
    // The key alone decides: a second call with the same key gets the first material, and its own
    // texture and tiling are ignored.
    auto& slot = textured_[key];
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->name = key;
        slot->SetMainTexture(texture);
        slot->SetMainTextureScale(tiling);
    }
    return slot;
}

GameObject& ModelKit::Part(Transform& parent, std::string name, Shape shape, Vector3 position, Vector3 size,
                           const std::shared_ptr<Material>& material, Vector3 euler) const {
    GameObject& go = CreateGameObject(std::move(name), &parent);
    go.layer = parent.gameObject().layer;
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalEulerAngles(euler);
    // The capsule mesh is 2 tall, so a height of 0.15 becomes a scale of 0.075. Merge must apply
    // the same rule, or merged and separate capsules would differ.
    if (shape == Shape::Capsule) size.y *= 0.5f;
    go.transform().SetLocalScale(size);
    go.AddComponent<MeshFilter>().mesh = mesh(shape);
    go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    return go;
}

GameObject& ModelKit::Limb(Transform& parent, std::string name, Shape shape, Vector3 from, Vector3 to,
                           float thickness, const std::shared_ptr<Material>& material) const {
    Vector3 along = to - from;
    // The floor avoids a division by zero when both points coincide. From (0, 0, 0) to (0, 0, 2)
    // the part is centred at z 1, is 2 long, and has its y axis turned onto z.
    float length = std::max(along.magnitude(), 1e-3f);
    GameObject& go =
        Part(parent, std::move(name), shape, (from + to) * 0.5f, {thickness, length, thickness}, material);
    go.transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), along / length));
    return go;
}

GameObject& ModelKit::Pivot(Transform& parent, std::string name, Vector3 position, Vector3 euler) {
    GameObject& go = CreateGameObject(std::move(name), &parent);
    go.layer = parent.gameObject().layer;
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalEulerAngles(euler);
    return go;
}

ModelKit::Piece ModelKit::Placed(Shape shape, Vector3 position, Vector3 size, Vector3 euler, Color tint) {
    // The values follow the order of Piece's fields, so a reordering there must be carried over
    // here and in Between.
    return {shape, position, size, Quaternion::Euler(euler), tint};
}

ModelKit::Piece ModelKit::Between(Shape shape, Vector3 from, Vector3 to, float thickness, Color tint) {
    Vector3 along = to - from;
    float length = std::max(along.magnitude(), 1e-3f);
    return {shape, (from + to) * 0.5f, {thickness, length, thickness},
            Quaternion::FromToRotation(Vector3::up(), along / length), tint};
}

std::shared_ptr<Mesh> ModelKit::Merge(std::span<const Piece> pieces) const {
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colours;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (const Piece& p : pieces) {
        const Mesh& unit = *mesh(p.shape);
        Vector3 size = p.size;
        if (p.shape == Shape::Capsule) size.y *= 0.5f;  // the unit capsule is twice as tall as wide
        // Normals of a scaled shape: divided by the scale, then turned (exact for any scale).
        Vector3 inverse{1.0f / std::max(std::fabs(size.x), 1e-6f), 1.0f / std::max(std::fabs(size.y), 1e-6f),
                        1.0f / std::max(std::fabs(size.z), 1e-6f)};
        // Taken before this piece's vertices go in, so it shifts the shape's indices to where they
        // land: after a first piece of 24 vertices, index 0 of the next becomes 24.
        const int base = static_cast<int>(vertices.size());
        const auto& v = unit.vertices();
        const auto& n = unit.normals();
        for (std::size_t i = 0; i < v.size(); ++i) {
            vertices.push_back(p.position + p.rotation * Vector3::Scale(v[i], size));
            // A vertex without a normal or texture coordinate still gets an entry, so the arrays
            // stay equally long. With size (2, 1, 1), a normal of (0.71, 0.71, 0) becomes (0.35,
            // 0.71, 0), and (0.45, 0.89, 0) once normalised.
            Vector3 normal = i < n.size() ? Vector3::Scale(n[i], inverse) : Vector3::up();
            normals.push_back((p.rotation * normal).normalized());
            colours.push_back(p.tint);
            uv.push_back(i < unit.uv().size() ? unit.uv()[i] : Vector2{0, 0});
        }
        for (int index : unit.triangles()) triangles.push_back(base + index);
    }
    auto merged = std::make_shared<Mesh>();
    merged->name = "Merged";
    merged->SetVertices(std::move(vertices));
    merged->SetNormals(std::move(normals));
    merged->SetColors(std::move(colours));
    merged->SetUV(std::move(uv));
    merged->SetTriangles(std::move(triangles));
    return merged;
}

GameObject& ModelKit::MergedPart(Transform& parent, std::string name, std::span<const Piece> pieces,
                                 const std::shared_ptr<Material>& material) const {
    GameObject& go = CreateGameObject(std::move(name), &parent);
    go.layer = parent.gameObject().layer;
    // The vertices already carry each piece's place in the parent's space, so the object gets no
    // offset, turn or scale here. Each call builds a new mesh.
    go.AddComponent<MeshFilter>().mesh = Merge(pieces);
    go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    return go;
}

std::shared_ptr<Texture2D> ModelKit::Stripes(Color a, Color b, int bands) {
    auto t = std::make_shared<Texture2D>(kTextureSide, kTextureSide, a);
    bands = std::max(1, bands);
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            // A slight wave keeps the bands from looking ruled.
            float v = static_cast<float>(y) / kTextureSide + 0.04f * std::sin(static_cast<float>(x) * 0.35f);
            // With 3 bands there are 6 half-steps of about 10.7 rows. The wave can push v below
            // zero in the first rows; floor then gives -1, whose remainder is -1, so the test
            // below compares with zero and not with 1.
            int band = static_cast<int>(std::floor(v * static_cast<float>(bands) * 2.0f));
            if (band % 2 != 0) t->SetPixel(x, y, b);
        }
    t->name = "Stripes";
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> ModelKit::Patches(Color base, Color patch, std::uint64_t seed) {
    auto t = std::make_shared<Texture2D>(kTextureSide, kTextureSide, base);
    RandomSource random(seed);
    for (int i = 0; i < 7; ++i) {
        float cx = random.Range(0.0f, 1.0f) * kTextureSide, cy = random.Range(0.0f, 1.0f) * kTextureSide;
        float r = random.Range(6.0f, 14.0f);
        for (int y = 0; y < kTextureSide; ++y)
            for (int x = 0; x < kTextureSide; ++x) {
                float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
                // The factor flattens the blotch: a radius of 10 reaches about 7.9 texels up and
                // down. Blotches are cut off at the texture's edge, not wrapped.
                if (dx * dx + dy * dy * 1.6f < r * r) t->SetPixel(x, y, patch);
            }
    }
    t->name = "Patches";
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> ModelKit::Speckle(Color base, float variation, float frequency, std::uint64_t seed) {
    auto t = std::make_shared<Texture2D>(kTextureSide, kTextureSide, base);
    // Moves the sampled window along the noise; seeds that differ by a multiple of 97 give the
    // same picture.
    float shift = static_cast<float>(seed % 97);
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            float n = PerlinNoise(static_cast<float>(x) * frequency + shift, static_cast<float>(y) * frequency);
            // Noise of 0.5 leaves the base as it is; 0.75 with a variation of 0.2 gives 1.1. One
            // factor serves all three channels, so brightness shifts more than hue.
            float k = 1.0f + (n - 0.5f) * 2.0f * variation;
            t->SetPixel(x, y, Color(Mathf::Clamp01(base.r * k), Mathf::Clamp01(base.g * k), Mathf::Clamp01(base.b * k)));
        }
    t->name = "Speckle";
    t->Apply();
    return t;
}

std::shared_ptr<Mesh> ModelKit::GrassTuft(int blades, float height, float spread, std::uint64_t seed) {
    RandomSource random(seed);
    blades = std::clamp(blades, 1, 64);
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colours;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    const Color root{0.55f, 0.55f, 0.5f}, tip{1.0f, 1.0f, 0.92f};
    for (int i = 0; i < blades; ++i) {
        // The order of the random draws fixes the shape for a seed, so an added or moved draw
        // changes every tuft.
        float angle = random.Range(0.0f, 2.0f * Mathf::PI);
        float lean = random.Range(0.3f, 1.0f) * spread, h = random.Range(0.55f, 1.0f) * height;
        float width = random.Range(0.035f, 0.06f);
        // side is out turned a quarter round y, so the blade's foot lies across its lean. width is
        // half the foot: 0.05 makes it 0.1 across.
        Vector3 out{std::sin(angle), 0, std::cos(angle)}, side{out.z, 0, -out.x};
        Vector3 base = out * random.Range(0.0f, spread * 0.25f);
        const int first = static_cast<int>(vertices.size());
        vertices.push_back(base - side * width);
        vertices.push_back(base + side * width);
        vertices.push_back(base + out * lean + Vector3{0, h, 0});
        // Lit like the ground under it, so a tuft reads as part of the field from any side.
        for (int k = 0; k < 3; ++k) normals.push_back((Vector3::up() + out * 0.3f).normalized());
        colours.insert(colours.end(), {root, root, tip});
        uv.insert(uv.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{0.5f, 1}});
        triangles.insert(triangles.end(), {first, first + 2, first + 1});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "GrassTuft";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colours));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

AnimationCurve ModelKit::Wave(float period, float amplitude, float phase, float offset, int cycles) {
    AnimationCurve curve;
    // Eight keys a cycle plus a closing one, whose value equals the first, so the loop joins
    // without a jump. phase counts in cycles: 0.25 starts at the crest. With period 2 and
    // amplitude 10, the first keys are 0 at 0 s, 7.07 at 0.25 s and 10 at 0.5 s.
    const int kSteps = 8 * std::max(1, cycles);
    for (int i = 0; i <= kSteps; ++i) {
        float t = period * static_cast<float>(i) / 8.0f;
        float angle = 2.0f * Mathf::PI * (static_cast<float>(i) / 8.0f + phase);
        curve.AddKey(t, offset + amplitude * std::sin(angle));
    }
    return curve;
}

}  // namespace quarry
