#pragma once
// The generator's work, one part at a time and in row ranges, so it can run in one go
// or a slice per frame with the same result. Everything depends only on the recipe,
// its seed and the terrain's world corner.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Vector.h"
#include "platform/terrain/TerrainData.h"
#include "platform/terrain/TerrainRecipe.h"

namespace quarry {

struct TerrainSynthesis {
    /// Resolutions, size, texture layers and tree and detail prototypes from the recipe.
    /// The height map, splat maps, trees and details start over.
    static void ApplySetup(TerrainData& data, const TerrainRecipe& recipe);

    /// Height rows [rowBegin, rowEnd) for a terrain whose corner is at (corner.x, corner.y)
    /// in world x and z.
    static void GenerateHeightRows(TerrainData& data, const TerrainRecipe& recipe, Vector2 corner, int rowBegin,
                                   int rowEnd);
    /// Splat-map rows [rowBegin, rowEnd) of every splat map, from the heights.
    static void GenerateSplatRows(TerrainData& data, const TerrainRecipe& recipe, int rowBegin, int rowEnd);
    /// The whole tree list; `salt` tells neighbouring terrains apart.
    static void ScatterTrees(TerrainData& data, const TerrainRecipe& recipe, std::uint64_t salt);
    /// Rows [rowBegin, rowEnd) of detail layer `layer`.
    static void GenerateDetailRows(TerrainData& data, const TerrainRecipe& recipe, Vector2 corner, int layer,
                                   int rowBegin, int rowEnd);

    /// Every part at once on `data` (already set up with ApplySetup).
    static void GenerateAll(TerrainData& data, const TerrainRecipe& recipe, Vector2 corner, std::uint64_t salt,
                            const GenerateOutputs& outputs = {});
    /// A new terrain data made entirely from the recipe.
    static std::shared_ptr<TerrainData> Generate(const TerrainRecipe& recipe, std::string name,
                                                 Vector2 corner = {0, 0}, std::uint64_t salt = 0);
};

}  // namespace quarry
