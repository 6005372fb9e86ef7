#pragma once
// Loads a terrain-layer setup into the composition area when it first becomes active,
// and optionally generates from it.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace quarry {

class LoadTerrainLayer final : public Component {
public:
    /// A template whose root carries a terrain layer (a CompositionLayer).
    TemplateRef terrainLayerPrefab;
    /// Generate once the layer is loaded.
    bool generateOnStart = false;
    /// Generate in one go rather than spread over frames.
    bool instantGenerate = false;

    void Start() override;
    /// Replaces the area's terrain layer by a copy of the template and gathers its items.
    /// Nothing happens without a template, without an area, or when the copy turns out to
    /// have no terrain layer (the copy is then removed again).
    void InstantiateTerrainLayer();
};

}  // namespace quarry
