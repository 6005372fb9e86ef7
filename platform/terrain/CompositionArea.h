#pragma once
// The terrain-composition area: the one object that knows the terrain areas to build
// and the terrain layer the generator works from.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class TerrainArea;
class CompositionLayer;

class CompositionArea final : public Component {
public:
    /// The live area, or null when there is none.
    static CompositionArea* Instance();

    /// The terrain areas; tools work on the first.
    std::vector<Ref<TerrainArea>> terrainAreas;
    /// The current terrain layer (one at a time).
    Ref<CompositionLayer> terrainLayer;

    /// The first area to wake becomes the instance; a second one is reported and ignored.
    void Awake() override;

private:
    static inline Ref<CompositionArea> instance_;
};

}  // namespace quarry
