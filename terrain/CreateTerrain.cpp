/*
 * Runs a one-shot request: the flag is cleared before the area is looked up, so a request that
 * finds no area is dropped, not retried.
 */
#include "terrain/CreateTerrain.h"

#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/TerrainArea.h"

namespace quarry {

void CreateTerrain::Update() {
    if (!createTerrain) return;
    createTerrain = false;
    CompositionArea* area = CompositionArea::Instance();
    if (area == nullptr || area->terrainAreas.empty() || !area->terrainAreas.front()) return;
    area->terrainAreas.front()->CreateTerrains();
}

}  // namespace quarry
