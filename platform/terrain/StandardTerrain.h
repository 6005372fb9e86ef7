#pragma once
// The stock terrain the tools make when nobody has designed one: hills from fractal
// noise, sand, grass, dirt, rock and snow by height and steepness, pines and birches,
// grass and ferns. Its textures and templates are registered as named resources, so a
// saved stock terrain loads back with them.
#include <cstdint>

#include "platform/terrain/TerrainRecipe.h"

namespace quarry {

struct StandardTerrain {
    /// Registers every resource the stock recipe names (again: replaces them).
    static void RegisterResources();
    /// The stock recipe for a height map of `heightmapResolution` samples a side; the splat
    /// maps and detail grids are one sample smaller. Registers the resources first.
    static TerrainRecipe Recipe(std::uint64_t seed, int heightmapResolution, int treeCount);
};

}  // namespace quarry
