/*
 * Swaps the composition area's current terrain layer for one built from a template, then
 * optionally asks the generator to run. The swap comes first so that generation starts with the
 * new layer in place.
 */
#include "terrain/LoadTerrainLayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/CompositionLayer.h"
#include "platform/terrain/TerrainGenerator.h"

namespace quarry {

void LoadTerrainLayer::Start() {
    InstantiateTerrainLayer();
    if (!generateOnStart) return;
    if (TerrainGenerator* generator = TerrainGenerator::Instance()) generator->Generate(instantGenerate);
}

void LoadTerrainLayer::InstantiateTerrainLayer() {
    CompositionArea* area = CompositionArea::Instance();
    if (!terrainLayerPrefab || area == nullptr) return;
    // A template is a recipe: whether it makes a terrain layer shows once it is built.
    GameObject& copy = Instantiate(*terrainLayerPrefab);
    CompositionLayer* layer = copy.GetComponent<CompositionLayer>();
    // The old layer is still untouched here, so a template without a terrain layer costs only the
    // copy.
    if (layer == nullptr) {
        Debug::LogWarning(Concat("LoadTerrainLayer: template '", terrainLayerPrefab->name, "' has no terrain layer"));
        Destroy(copy);
        return;
    }
    // Destroys the old layer's whole object, before the next line drops the reference to it.
    if (area->terrainLayer) Destroy(area->terrainLayer->gameObject());
    area->terrainLayer = Ref<CompositionLayer>(*layer);
    layer->GetItems(false);
}

}  // namespace quarry
