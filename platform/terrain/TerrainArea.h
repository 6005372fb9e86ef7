#pragma once
// A rectangle of terrain tiles that the composition area builds and the generator fills.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class Terrain;

struct TerrainEntry {
    /// Empty until the area has created its terrains (or once a terrain is destroyed).
    Ref<Terrain> terrain;
    int tileX = 0, tileZ = 0;
};

class TerrainArea final : public Component {
public:
    /// One entry per tile, row by row along z.
    std::vector<TerrainEntry> terrains;

    int tilesX = 1, tilesZ = 1;
    /// World position of the corner of tile (0, 0).
    Vector3 corner{-1024, 0, -1024};
    /// Width, height and length of every tile.
    Vector3 tileSize{2048, 600, 2048};
    int heightmapResolution = 513;
    int alphamapResolution = 512;
    int baseMapResolution = 1024;
    int detailResolution = 512;
    int detailResolutionPerPatch = 16;

    /// Replaces the area's terrains by tilesX x tilesZ new flat terrains (each with its
    /// collider) under this object.
    void CreateTerrains();
};

}  // namespace quarry
