#pragma once
// Models built from primitives for the hunt scene: shared unit meshes, one material per
// colour, generated coat textures, and looping curves for the clips that move the parts.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace quarry {

class GameObject;
class Transform;

class ModelKit {
public:
    enum class Shape { Box, Sphere, Cylinder, Cone, Capsule };

    ModelKit();

    /// The unit mesh of a shape: 1 x 1 x 1 around the origin (cylinder, cone and capsule
    /// stand along y).
    const std::shared_ptr<Mesh>& mesh(Shape shape) const;
    /// A plain material of colour `c`, shared by every part of that colour.
    std::shared_ptr<Material> Solid(Color c);
    /// A textured material under `key`, made once; `tiling` repeats the texture.
    std::shared_ptr<Material> Textured(const std::string& key, const std::shared_ptr<Texture2D>& texture,
                                       Vector2 tiling = {1, 1});

    /// A drawn part under `parent`: `shape` scaled to `size` (m) at the local `position`,
    /// turned by `euler` (degrees). It takes its parent's layer.
    GameObject& Part(Transform& parent, std::string name, Shape shape, Vector3 position, Vector3 size,
                     const std::shared_ptr<Material>& material, Vector3 euler = {}) const;
    /// A part stretched from `from` to `to` (local points), `thickness` across.
    GameObject& Limb(Transform& parent, std::string name, Shape shape, Vector3 from, Vector3 to, float thickness,
                     const std::shared_ptr<Material>& material) const;
    /// An empty pivot under `parent`, on the parent's layer.
    static GameObject& Pivot(Transform& parent, std::string name, Vector3 position, Vector3 euler = {});

    // ----- merged parts -----
    /// One unit shape placed inside a merged mesh, as `Part` places it; `tint` becomes the
    /// vertex colour, which the material's colour multiplies.
    struct Piece {
        Shape shape = Shape::Box;
        Vector3 position;
        Vector3 size = Vector3::one();
        Quaternion rotation = Quaternion::identity();
        Color tint = Color::white();
    };
    /// A piece turned by `euler` (degrees).
    static Piece Placed(Shape shape, Vector3 position, Vector3 size, Vector3 euler = {}, Color tint = Color::white());
    /// A piece stretched from `from` to `to`, `thickness` across (as `Limb`).
    static Piece Between(Shape shape, Vector3 from, Vector3 to, float thickness, Color tint = Color::white());
    /// The pieces as one mesh: a surface of many parts that is one renderer (one material
    /// to swap, one draw).
    std::shared_ptr<Mesh> Merge(std::span<const Piece> pieces) const;
    /// A drawn part under `parent` whose mesh is `pieces` merged.
    GameObject& MergedPart(Transform& parent, std::string name, std::span<const Piece> pieces,
                           const std::shared_ptr<Material>& material) const;

    // ----- generated textures -----
    /// Bands of `a` and `b` along the texture's v axis, `bands` of each: rings round a
    /// part that stands along y, and stripes across a body lying along z.
    static std::shared_ptr<Texture2D> Stripes(Color a, Color b, int bands);
    /// `base` with round blotches of `patch` (cattle coats), placed from `seed`.
    static std::shared_ptr<Texture2D> Patches(Color base, Color patch, std::uint64_t seed);
    /// `base` varied by noise of strength `variation` (scales, bark, grass).
    static std::shared_ptr<Texture2D> Speckle(Color base, float variation, float frequency, std::uint64_t seed);

    // ----- ground cover -----
    /// A tuft of `blades` grass blades (one two-sided triangle each) standing on the
    /// origin, about `height` tall and leaning out to `spread` (m); darker at the root.
    static std::shared_ptr<Mesh> GrassTuft(int blades, float height, float spread, std::uint64_t seed);

    // ----- clip curves -----
    /// `cycles` loops of `period` seconds: offset + amplitude * sin(2π (t / period + phase)).
    static AnimationCurve Wave(float period, float amplitude, float phase = 0, float offset = 0, int cycles = 1);

private:
    std::shared_ptr<Mesh> meshes_[5];
    std::map<std::uint32_t, std::shared_ptr<Material>> solids_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> textured_;
};

}  // namespace quarry
