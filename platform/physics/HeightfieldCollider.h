#pragma once
// Terrain: a square grid of heights in [0, 1] scaled to a box of `size` (width along x,
// height, length along z) whose corner is the object's position. The grid ignores the
// object's rotation and scale. Sample (x, z) sits at
// position + (x * width / (resolution - 1), h * height, z * length / (resolution - 1)),
// and each grid cell is split into two triangles along its (x, z + 1)-(x + 1, z) diagonal.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace quarry {

class HeightfieldCollider final : public Collider {
public:
    /// Largest grid accepted (per side).
    static constexpr int kMaxResolution = 4097;

    HeightfieldCollider() { DeclareHeightfield(); }

    /// Replaces the grid: resolution × resolution samples, row by row along z (sample
    /// (x, z) at index z * resolution + x). Values are clamped to [0, 1]. Bad input
    /// (resolution outside 2..kMaxResolution, a wrong count, non-finite values, a size that
    /// is not positive) is refused with one log line and leaves the terrain unchanged.
    bool SetHeights(int resolution, std::vector<float> heights, Vector3 size);
    /// Overwrites a block: values[z * width + x] goes to sample (xBase + x, zBase + z).
    /// The block must lie inside the grid.
    bool SetHeightsBlock(int xBase, int zBase, int width, int length, const std::vector<float>& values);
    /// Changes the box the grid is scaled to.
    bool SetSize(Vector3 size);

    int resolution() const { return resolution_; }
    Vector3 size() const { return size_; }
    /// Sample (x, z) in [0, 1]; 0 outside the grid.
    float GetHeight(int x, int z) const;
    const std::vector<float>& heights() const { return heights_; }

    /// World height and unit normal of the surface above the world point (x, z), on the
    /// same triangles the physics world uses. False outside the grid.
    bool SampleSurface(float worldX, float worldZ, float& height, Vector3& normal) const;
    /// World height of the surface under `worldPosition` (the object's height outside the grid).
    float SampleHeight(Vector3 worldPosition) const;

    /// Lowest height the centre of a sphere of `radius` above the world point (x, z) may take
    /// without entering the surface; -infinity when no part of the grid is in reach. Fills the
    /// contact point and the normal there (from the contact towards the sphere).
    float SphereSupport(Vector3 centre, float radius, Vector3& contact, Vector3& normal) const;
    /// Grows with every change to the samples or the size, so an answer read from the grid
    /// can be kept until the grid changes.
    std::uint64_t edits() const { return edits_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    void ShapePose(Vector3& position, Quaternion& rotation, Vector3& scale) const override;

private:
    float worldHeight(int x, int z) const { return scaled_[static_cast<std::size_t>(z) * resolution_ + x]; }
    void afterInPlaceEdit(int xBase, int zBase, int width, int length);

    int resolution_ = 0;
    Vector3 size_{1, 1, 1};
    std::vector<float> heights_;  // [0, 1]
    std::vector<float> scaled_;   // heights_ × size_.y: the data the Bullet shape reads in place
    std::uint64_t edits_ = 0;
};

}  // namespace quarry
