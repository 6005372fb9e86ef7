/*
 * Lays out a grid of terrain tiles, each with data of its own, and records them in the entry list.
 * The old tiles are destroyed before new ones are made, so a refused setting does not bring them
 * back; it ends the build with only the tiles finished by then.
 */
#include "platform/terrain/TerrainArea.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace quarry {

void TerrainArea::CreateTerrains() {
    for (TerrainEntry& e : terrains)
        if (e.terrain) Destroy(e.terrain->gameObject());
    terrains.clear();

    // At most 64 a side, so 4096 tiles in all; a count of zero or less just empties the area.
    int nx = std::clamp(tilesX, 0, 64), nz = std::clamp(tilesZ, 0, 64);
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            auto data = std::make_shared<TerrainData>();
            data->name = Concat(gameObject().name, " data ", x, "_", z);
            bool ok = data->SetSize(tileSize) && data->SetHeightmapResolution(heightmapResolution) &&
                      data->SetAlphamapResolution(alphamapResolution) &&
                      data->SetBaseMapResolution(baseMapResolution) &&
                      data->SetDetailResolution(detailResolution, detailResolutionPerPatch);
            if (!ok) {
                Debug::LogError(Concat("terrain area '", gameObject().name, "': tile settings refused"));
                return;
            }
            GameObject& go = Terrain::CreateTerrainGameObject(data, Concat("Terrain ", x, "_", z));
            go.transform().SetParent(&transform(), false);
            // With the default corner and size, tile (1, 0) starts at x = -1024 + 2048 = 1024,
            // exactly where tile (0, 0) ends.
            go.transform().SetPosition(corner + Vector3(static_cast<float>(x) * tileSize.x, 0,
                                                        static_cast<float>(z) * tileSize.z));
            terrains.push_back(TerrainEntry{Ref<Terrain>(go.GetComponent<Terrain>()), x, z});
        }
    }
}

}  // namespace quarry
