#include "terrain/EditTerrain.h"

#include "platform/core/Mathf.h"
#include "platform/terrain/Array2D.h"
#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainArea.h"

namespace quarry {
namespace {

struct SampleIndex {
    int column, row;
};

// Column and row of the sample nearest the point, halves to even. A point in the last
// half sample before a far edge gives R, which the height map reads as its last sample.
SampleIndex IndexUnder(const Terrain& terrain, Vector3 worldPos) {
    const TerrainData& data = *terrain.terrainData;
    Vector3 corner = terrain.GetPosition();
    Vector3 size = data.size();
    auto r = static_cast<float>(data.heightmapResolution());
    return {Mathf::RoundToInt((worldPos.x - corner.x) / size.x * r),
            Mathf::RoundToInt((worldPos.z - corner.z) / size.z * r)};
}

}  // namespace

Terrain* EditTerrain::GetTerrain(Vector3 worldPos) {
    CompositionArea* area = CompositionArea::Instance();
    if (area == nullptr || area->terrainAreas.empty() || !area->terrainAreas.front()) return nullptr;
    for (const TerrainEntry& entry : area->terrainAreas.front()->terrains) {
        Terrain* terrain = entry.terrain.get();
        if (terrain == nullptr || !terrain->terrainData) continue;
        Vector3 corner = terrain->GetPosition();
        Vector3 size = terrain->terrainData->size();
        if (worldPos.x >= corner.x && worldPos.x < corner.x + size.x && worldPos.z >= corner.z &&
            worldPos.z < corner.z + size.z)
            return terrain;
    }
    return nullptr;
}

float EditTerrain::GetHeight(Vector3 worldPos) {
    Terrain* terrain = GetTerrain(worldPos);
    if (terrain == nullptr) return -1.0f;
    SampleIndex at = IndexUnder(*terrain, worldPos);
    return terrain->terrainData->GetHeight(at.column, at.row);
}

void EditTerrain::SetHeight(Vector3 worldPos, float height) {
    Terrain* terrain = GetTerrain(worldPos);
    if (terrain == nullptr) return;
    TerrainData& data = *terrain->terrainData;
    float top = data.size().y;
    if (!(top > 0.0f)) return;  // a terrain without height range has nothing to set
    SampleIndex at = IndexUnder(*terrain, worldPos);
    // Samples are fractions of the terrain's height; the height asked for is a world height.
    Array2D<float> block(1, 1, (height - terrain->GetPosition().y) / top);
    data.SetHeights(at.column, at.row, block);
}

}  // namespace quarry
