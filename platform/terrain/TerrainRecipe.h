#pragma once
// What the terrain generator makes: the shape of the height map, which texture layer
// goes where, which trees and details grow where. Plain settings, no scene objects.
#include <cstdint>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Vector.h"
#include "platform/terrain/DetailPrototype.h"
#include "platform/terrain/TerrainLayer.h"
#include "platform/terrain/TreeInstance.h"

namespace quarry {

/// Fractal Perlin noise sampled in world units, so neighbouring terrains meet seamlessly.
struct HeightNoiseSettings {
    /// Noise cycles per world unit of the first octave.
    float frequency = 0.002f;
    int octaves = 5;
    /// Amplitude and frequency factors from one octave to the next.
    float persistence = 0.5f;
    float lacunarity = 2.0f;
    /// Spreads the noise around its middle before shaping (noise rarely reaches its ends).
    float contrast = 2.2f;
    /// Optional reshaping of the 0..1 noise (empty: unchanged).
    AnimationCurve shape;
    /// The 0..1 result maps onto this range of the height map.
    float minHeight = 0.02f;
    float maxHeight = 0.7f;
};

/// Where a texture layer is painted: by height (0..1 of the terrain's height) and by
/// steepness (degrees), each with a soft edge.
struct SplatRule {
    TerrainLayer layer;
    float minHeight = 0.0f, maxHeight = 1.0f;
    float minSteepness = 0.0f, maxSteepness = 90.0f;
    /// Width of the soft edges, in height units and in degrees.
    float heightBlend = 0.03f, steepnessBlend = 5.0f;
};

/// One kind of tree: where it grows and how much of the forest it makes up.
struct TreeRule {
    TreePrototype prototype;
    /// Relative share of the trees.
    float share = 1.0f;
    float minHeight = 0.0f, maxHeight = 1.0f;
    float maxSteepness = 30.0f;
    Vector2 widthScale{0.8f, 1.2f};
    Vector2 heightScale{0.8f, 1.3f};
};

/// One detail layer: where it grows and how dense.
struct DetailRule {
    DetailPrototype prototype;
    /// Densest value of the grid.
    int maxDensity = 8;
    float minHeight = 0.0f, maxHeight = 1.0f;
    float maxSteepness = 35.0f;
    /// Noise cycles per world unit that break the cover into patches.
    float patchFrequency = 0.02f;
};

struct TerrainRecipe {
    std::uint64_t seed = 1;
    int heightmapResolution = 513;
    int alphamapResolution = 512;
    int baseMapResolution = 1024;
    int detailResolution = 512;
    int detailResolutionPerPatch = 16;
    Vector3 size{2048, 600, 2048};
    HeightNoiseSettings height;
    std::vector<SplatRule> splats;
    std::vector<TreeRule> trees;
    /// Trees per terrain.
    int treeCount = 1000;
    std::vector<DetailRule> details;
};

/// Which parts a generation run makes.
struct GenerateOutputs {
    bool heights = true;
    bool splats = true;
    bool trees = true;
    bool details = true;
};

}  // namespace quarry
