#pragma once
// Everything a terrain is made of: the height map, the texture layers and their splat
// maps, the tree prototypes and instances, the detail prototypes and their density grids.
// Shared (std::shared_ptr) by the terrain that draws it and the collider that collides
// with it.
//
// Height map: R x R samples from 0 to 1 (times size.y in world units), indexed [row, column]
// with rows along z and columns along x. Grids are created when first needed, so a data
// record read from a file allocates only what the file actually carries.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Array2D.h"
#include "platform/terrain/DetailPrototype.h"
#include "platform/terrain/TerrainLayer.h"
#include "platform/terrain/TreeInstance.h"

namespace quarry {

class TerrainData {
public:
    static constexpr int kMaxHeightmapResolution = 4097;
    /// Largest splat-map and base-map side.
    static constexpr int kMaxTextureResolution = 4096;
    static constexpr int kMaxDetailResolution = 4096;
    static constexpr int kMaxDetailResolutionPerPatch = 128;

    TerrainData();

    std::string name;

    // ----- grass waving -----
    float wavingGrassAmount = 0.5f;
    float wavingGrassSpeed = 0.5f;
    float wavingGrassStrength = 0.5f;
    Color wavingGrassTint{0.698f, 0.6f, 0.5f, 1.0f};

    // ----- size -----
    /// Width (x), height (y: the world height of a sample of 1) and length (z).
    Vector3 size() const { return size_; }
    /// Refused (logged) for negative or non-finite components.
    bool SetSize(Vector3 size);

    // ----- height map -----
    int heightmapResolution() const { return heights_.length0(); }
    /// 1 to kMaxHeightmapResolution; every sample goes back to 0.
    bool SetHeightmapResolution(int resolution);
    /// World height (sample times size.y) at column x, row y. Indexes outside the map
    /// take the nearest edge sample, so the one-past-the-end index that rounding gives at
    /// the far edges reads the last sample.
    float GetHeight(int x, int y) const;
    /// World height between samples at (u, v), each 0 to 1 across the terrain (bilinear).
    float GetInterpolatedHeight(float u, float v) const;
    /// Steepness at (u, v) in degrees, 0 for flat ground.
    float GetSteepness(float u, float v) const;
    /// A block of `height` rows by `width` columns from (xBase, yBase); refused (empty) when
    /// it does not fit the map.
    Array2D<float> GetHeights(int xBase, int yBase, int width, int height) const;
    /// Writes a block of samples ([row, column]) at column xBase, row yBase. Values are
    /// clamped to 0..1 (NaN reads as 0). A block that overhangs the far edge by exactly one
    /// sample (the index that rounding gives at the far edge) moves back onto the last
    /// sample; any other block that does not fit is refused (logged, false).
    bool SetHeights(int xBase, int yBase, const Array2D<float>& heights);
    /// The whole map, [row, column].
    const Array2D<float>& heights() const { return heights_; }
    /// Replaces the whole map and with it the resolution. The grid must be square with a
    /// side from 1 to kMaxHeightmapResolution; values are clamped as by SetHeights.
    bool SetAllHeights(Array2D<float> heights);

    /// Called with the block (column, row, width, height) after each height change (a new
    /// size counts as a change of every sample).
    using HeightsChanged = std::function<void(int xBase, int yBase, int width, int height)>;
    int AddHeightsListener(HeightsChanged listener);
    void RemoveHeightsListener(int id);

    // ----- resolutions -----
    int baseMapResolution() const { return baseMapResolution_; }
    /// 1 to kMaxTextureResolution.
    bool SetBaseMapResolution(int resolution);
    int alphamapResolution() const { return alphamapResolution_; }
    /// 1 to kMaxTextureResolution; the splat maps are recreated at the new size.
    bool SetAlphamapResolution(int resolution);
    int detailResolution() const { return detailResolution_; }
    int detailResolutionPerPatch() const { return detailResolutionPerPatch_; }
    /// Detail grids are `resolution` squared (0 to kMaxDetailResolution), drawn in patches
    /// of `resolutionPerPatch` (1 to kMaxDetailResolutionPerPatch); every grid goes back to 0.
    bool SetDetailResolution(int resolution, int resolutionPerPatch);

    // ----- texture layers and splat maps -----
    const std::vector<TerrainLayer>& terrainLayers() const { return layers_; }
    /// Splat maps are kept for the layers that remain; new ones start with layer 0 painted.
    void SetTerrainLayers(std::vector<TerrainLayer> layers);
    /// One splat map per four layers: channel c of map i is the weight of layer 4i + c.
    int alphamapTextureCount() const { return (static_cast<int>(layers_.size()) + 3) / 4; }
    /// Splat map `index` (alphamapResolution squared), made on first use with every weight
    /// on layer 0. Null for an index outside the maps.
    std::shared_ptr<Texture2D> GetAlphamapTexture(int index) const;
    /// True once map `index` has been made (by use or by SetAlphamapTexture).
    bool HasAlphamapTexture(int index) const;

    // ----- trees -----
    const std::vector<TreePrototype>& treePrototypes() const { return treePrototypes_; }
    void SetTreePrototypes(std::vector<TreePrototype> prototypes) { treePrototypes_ = std::move(prototypes); }
    const std::vector<TreeInstance>& treeInstances() const { return trees_; }
    void SetTreeInstances(std::vector<TreeInstance> trees) { trees_ = std::move(trees); }
    int treeInstanceCount() const { return static_cast<int>(trees_.size()); }
    /// Index must be in [0, treeInstanceCount()).
    const TreeInstance& GetTreeInstance(int index) const;
    /// Replaces instance `index`; false (nothing changed) for an index outside the list.
    bool SetTreeInstance(int index, const TreeInstance& tree);

    // ----- details -----
    const std::vector<DetailPrototype>& detailPrototypes() const { return detailPrototypes_; }
    /// Grids are kept for the prototypes that remain; new ones start empty.
    void SetDetailPrototypes(std::vector<DetailPrototype> prototypes);
    /// The whole density grid of detail layer `layer` ([row, column], D x D).
    const Array2D<int>& detailLayer(int layer) const;
    /// A block of densities; refused (empty) when it does not fit.
    Array2D<int> GetDetailLayer(int xBase, int yBase, int width, int height, int layer) const;
    /// Writes a block of densities at column xBase, row yBase; refused (logged, false) when
    /// it does not fit or the layer does not exist. Values are kept as given.
    bool SetDetailLayer(int xBase, int yBase, int layer, const Array2D<int>& details);

private:
    void NotifyHeights(int xBase, int yBase, int width, int height);
    float SampleClamped(int x, int y) const;

    Vector3 size_{1000, 600, 1000};
    Array2D<float> heights_;
    int baseMapResolution_ = 1024;
    int alphamapResolution_ = 512;
    int detailResolution_ = 1024;
    int detailResolutionPerPatch_ = 16;
    std::vector<TerrainLayer> layers_;
    mutable std::vector<std::shared_ptr<Texture2D>> alphamaps_;  // made on first use
    std::vector<TreePrototype> treePrototypes_;
    std::vector<TreeInstance> trees_;
    std::vector<DetailPrototype> detailPrototypes_;
    mutable std::vector<Array2D<int>> detailLayers_;  // made on first use
    std::vector<std::pair<int, HeightsChanged>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace quarry
